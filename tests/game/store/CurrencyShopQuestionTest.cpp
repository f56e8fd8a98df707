// The currency shop's purchase questions as a player reads them, in every offered language: the sample products,
// the sample texts and the sample popup sheet, the question drawn and read back. Every line of the text is on the
// frame, clear of its button, the price last among them.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/popups/PopupBase.h"
#include "game/foundation/text/TextScript.h"
#include "tests/game/store/CurrencyShopFixture.h"
#include "tests/support/app/SampleBundle.h"
#include "tests/support/render/TextInk.h"
#include "tests/support/sprites/PopupSheet.h"
#include "tests/support/tables/SampleGameData.h"
#include "tests/support/tables/SampleTexts.h"
#include "tests/support/text/TextTableWriter.h"
#include "tools/local_world/scripts/shops/CurrencyProducts.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace currency_shop_question_test {

using namespace store_test;
using localworld::CurrencyProducts;
using testsupport::InkPicture;
using testsupport::PopupSheet;

// Enough frames for the question's opening bounce to end.
constexpr int kOpeningFrames = 30;

// A pixel of the black text: darker than every colour of the frame and its buttons.
bool TextInk(const InkPicture& picture, int x, int y)
{
    constexpr int kDarkest = 32;
    const testsupport::Rgba pixel = picture.At(x, y);
    return pixel.r < kDarkest && pixel.g < kDarkest && pixel.b < kDarkest;
}

// The runs of rows holding text ink, top first: one per drawn line, [first row, last row].
std::vector<std::pair<int, int>> InkLines(const InkPicture& picture)
{
    std::vector<std::pair<int, int>> lines;
    bool previous = false;
    for (int y = 0; y < picture.height; ++y) {
        bool inked = false;
        for (int x = 0; x < picture.width && !inked; ++x)
            inked = TextInk(picture, x, y);
        if (inked && !previous)
            lines.push_back({y, y});
        if (inked)
            lines.back().second = y;
        previous = inked;
    }
    return lines;
}

// The first row of the picture's middle column in the button's colour; the height when none is.
int ButtonTop(const InkPicture& picture)
{
    const PopupSheet::Colour button = PopupSheet::kMessageButtonColour;
    for (int y = 0; y < picture.height; ++y) {
        const testsupport::Rgba pixel = picture.At(picture.width / 2, y);
        if (std::abs(pixel.r - button.r) < 3 && std::abs(pixel.g - button.g) < 3 && std::abs(pixel.b - button.b) < 3)
            return y;
    }
    return picture.height;
}

class CurrencyShopQuestion : public CurrencyShopFixture {
  protected:
    CurrencyShopQuestion() : CurrencyShopFixture(OfferTestBed::Pixels::Read) {}

    // The sample bundle's popup sheet in place of the test sheet, before anything draws it.
    void SetUp() override
    {
        const std::string sample = bed.Env().Bundle() + "/sample";
        ASSERT_TRUE(testsupport::SampleBundle::Write(GEN_SAMPLE_BUNDLE_PATH, sample));
        for (const char* file : {PopupSheet::kFileName, PopupSheet::kPictureName})
            std::filesystem::copy_file(sample + "/" + file, bed.Env().Bundle() + "/" + file,
                                       std::filesystem::copy_options::overwrite_existing);
        CurrencyShopFixture::SetUp();
    }

    void SpeakLanguage(const std::string& language)
    {
        testsupport::TextTableWriter::WriteText(bed.Env().Bundle(), "string_en.xml",
                                                testsupport::SampleGameData::TextTable(language));
        TextScript::GetInstance()->Load(0);
    }

    // The lines the text shows drawn alone, as wide as the question's text box.
    int LinesOfTheTextAlone(const std::string& text, double width)
    {
        Vtgraphic_Clear(1.0, 1.0, 1.0);
        StringManager::GetInstance()->DrawText(VtRect::Make(0, 0, width, VtDevice_GetScreenRect().height), text.c_str(),
                                               1, VtGraphic_Color::Make(0.0, 0.0, 0.0), PopupManager::kTextSize, 0.0f,
                                               true);
        const VtRect screen = VtDevice_GetScreenRect();
        return static_cast<int>(InkLines(testsupport::ReadRegion(bed.Env().Gl(), 0, 0, static_cast<int>(screen.width),
                                                                 static_cast<int>(screen.height)))
                                    .size());
    }

    // The question's text box down to the frame's foot as drawn, read back: the frame's hot spot is its centre.
    InkPicture DrawnBelowTheTextTop(const PopupBase& popup)
    {
        bed.Frames(kOpeningFrames);
        const VtRect frame = popup.GetFrameRect();
        const VtRect box = popup.GetTextBox();
        return testsupport::ReadRegion(bed.Env().Gl(), static_cast<int>(box.x), static_cast<int>(box.y),
                                       static_cast<int>(box.width),
                                       static_cast<int>(frame.y + frame.height / 2 - box.y));
    }
};

int TabOf(int64_t salesType)
{
    switch (salesType) {
    case CurrencyProducts::kLeaf:
        return 1;
    case CurrencyProducts::kBlue:
        return 2;
    default:
        return 3;
    }
}

TEST_F(CurrencyShopQuestion, EveryLineOfEveryQuestionStandsOnTheFrameAboveItsButton)
{
    ASSERT_EQ(VtDevice_GetScreenRect().width, bed.Env().Gl().PixelWidth()) << "one pixel a point";
    for (const std::string& language : testsupport::SampleTexts::OfferedLanguages()) {
        SpeakLanguage(language);
        for (const CurrencyProducts::Product& sample : CurrencyProducts::All()) {
            Product product = Make(static_cast<int>(sample.idx), static_cast<int>(sample.salesType),
                                   static_cast<int>(sample.basic), static_cast<int>(sample.bonus));
            product.price = static_cast<int>(sample.price);
            ShowWith(TabOf(sample.salesType), {product});
            Tap(RowCentre(0), kRowY);
            const auto question = OfferTestBed::Newest(kPopupMessageBox);
            ASSERT_TRUE(question) << language << " " << sample.idx;
            SCOPED_TRACE(language + ": " + question->text);
            const PopupBase* popup = PopupManager::GetInstance()->FindPopup(question->handle);
            ASSERT_NE(nullptr, popup);
            const int lines = LinesOfTheTextAlone(question->text, popup->GetTextBox().width);
            InkPicture shown = DrawnBelowTheTextTop(*popup);
            const int buttonTop = ButtonTop(shown);
            ASSERT_LT(buttonTop, shown.height) << "the question's OK button";
            // What shows above the button: every line of the text, the last (the price) clear of the button.
            shown.height = buttonTop;
            const std::vector<std::pair<int, int>> drawn = InkLines(shown);
            EXPECT_EQ(lines, static_cast<int>(drawn.size())) << "lines shown above the button";
            ASSERT_FALSE(drawn.empty());
            EXPECT_LT(drawn.back().second, buttonTop - 1) << "the last line runs under the button";
            // The shop closes its question.
            shop.reset();
        }
    }
}

} // namespace currency_shop_question_test
