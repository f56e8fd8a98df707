/*
 * Gathers the words on show in the views over the game. Shown starts at the window's root
 * controller and follows each presented controller in turn, searching each view tree depth first,
 * so a view's own words come before its subviews'. A web page is not laid out: PageTexts reduces
 * its HTML to words with regular expressions.
 */
#include "tests/support/app/OverlayTexts.h"

#include "port/ui/views/Button.h"
#include "port/ui/views/Label.h"
#include "port/ui/views/ViewController.h"
#include "port/ui/views/Window.h"
#include "port/ui/web/WebNavigator.h"
#include "port/ui/web/WebPage.h"
#include "port/ui/web/WebView.h"

#include <algorithm>

#include <regex>

namespace testsupport {
namespace {

bool HasWords(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") != std::string::npos;
}

void Collect(const port::ui::View& view, std::vector<std::string>* texts)
{
    if (view.IsHidden())
        return;
    if (const auto* label = dynamic_cast<const port::ui::Label*>(&view); label && HasWords(label->Text()))
        texts->push_back(label->Text());
    if (const auto* button = dynamic_cast<const port::ui::Button*>(&view); button && HasWords(button->CurrentTitle()))
        texts->push_back(button->CurrentTitle());
    if (const auto* web = dynamic_cast<const port::ui::WebView*>(&view); web && web->Navigation().Page())
        for (const std::string& text : OverlayTexts::PageTexts(web->Navigation().Page()->content))
            texts->push_back(text);
    for (const std::shared_ptr<port::ui::View>& subview : view.Subviews())
        Collect(*subview, texts);
}

} // namespace

std::vector<std::string> OverlayTexts::Shown()
{
    std::vector<std::string> texts;
    for (std::shared_ptr<port::ui::ViewController> controller = port::ui::Window::RootViewController(); controller;
         controller = controller->PresentedViewController()) {
        // A controller without a loaded view adds nothing, but the chain still goes on to the one
        // it presents.
        if (controller->IsViewLoaded())
            Collect(*controller->RootView(), &texts);
    }
    return texts;
}

std::vector<std::string> OverlayTexts::PageTexts(const std::string& html)
{
    // [\s\S] crosses line breaks, which a dot would not, and the lazy repeat stops at the first
    // closing tag.
    static const std::regex head("<head[^>]*>[\\s\\S]*?</head>", std::regex::icase);
    static const std::regex alt("<img[^>]*\\salt=\"([^\"]*)\"", std::regex::icase);
    static const std::regex tag("<[^>]*>");
    const std::string body = std::regex_replace(html, head, " ");
    std::vector<std::string> texts;
    // Read before the tags are stripped, since alt texts live inside them; they therefore come
    // ahead of the page's text.
    for (std::sregex_iterator match(body.begin(), body.end(), alt), end; match != end; ++match)
        if (HasWords((*match)[1]))
            texts.push_back((*match)[1]);
    // A tag parts the text around it: "<p>Hi <b>you</b></p>" gives "Hi " and "you", and the blank
    // runs are dropped below.
    const std::string text = std::regex_replace(body, tag, "\n");
    size_t start = 0;
    while (start < text.size()) {
        // With no line break left, find gives npos, which min turns into the text's end; start
        // then passes the size and the loop stops.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string run = text.substr(start, end - start);
        if (HasWords(run))
            texts.push_back(run);
        start = end + 1;
    }
    return texts;
}

} // namespace testsupport
