#pragma once
// What the good-review page and the consultation page share: a screen in a presented
// navigation controller with a web view over the whole interface size, the load-failure
// layer above it ("ImageIconNotShow" and the bundle's "CVStringErrorTitle"), the bar's
// yellow colour and dark bold title, custom bar buttons sized to their texts, the
// relayout before a rotation and the rotation permission (always from system version 6;
// before, the supported-orientation list). Main thread.

#include "port/ui/views/ViewController.h"
#include "port/ui/web/WebViewDelegate.h"

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace port {
namespace ui {
class Button;
class ImageView;
class Label;
class NavigationBar;
class View;
class WebView;
struct Color;
} // namespace ui
} // namespace port

class CVSupportPageController : public port::ui::ViewController, public port::ui::WebViewDelegate {
  public:
    using Text = std::optional<std::string>;

    ~CVSupportPageController() override;

    const std::shared_ptr<port::ui::WebView>& contentView() const { return m_contentView; }
    const std::shared_ptr<port::ui::View>& errorView() const { return m_errorView; }
    const std::shared_ptr<port::ui::View>& errorBackgroundView() const { return m_errorBackgroundView; }
    const std::shared_ptr<port::ui::ImageView>& errorImageView() const { return m_errorImageView; }
    const std::shared_ptr<port::ui::Label>& errorLabel() const { return m_errorLabel; }
    const Json::Value& urls() const { return m_urls; }
    const Text& gameCode() const { return m_gameCode; }
    const std::string& fileName() const { return m_fileName; }

    // Lays the web view and the failure layer out for the other orientation.
    void WillRotate(int toOrientation, double duration) override;
    bool ShouldAutorotate(int orientation) override;

    void DidStartLoad(port::ui::WebView& webView) override;

    // Red 255, green 226, blue 0.
    static port::ui::Color barColor();
    static port::ui::Color darkText();

  protected:
    // Keeps the urls and the file name, and reads the game code from the file.
    CVSupportPageController(const Json::Value& urls, const std::string& fileName);

    // The web view (this page its delegate) and the hidden failure layer.
    void makeInterfaceView();
    // The bar colour (the bar tint from system version 7 on, before that the tint of every
    // bar), the title attributes and the title; null when not in a navigation controller.
    port::ui::NavigationBar* styleNavigationBar(const std::string& title);
    // A custom bar button titled with the text, sized to it in the system font 17.
    std::shared_ptr<port::ui::Button> makeBarButton(const std::string& title, std::function<void()> action);
    virtual void closeButtonClick() = 0;
    // Goes back in the web view's history when it can.
    void backButtonClick();
    Text UrlOf(const char* key) const;
    void setGameCode(const Text& gameCode) { m_gameCode = gameCode; }
    void LoadAddress(const std::string& address);

  private:
    void LayoutPage(double width, double height);

    Json::Value m_urls;
    Text m_gameCode;
    std::string m_fileName;
    std::shared_ptr<port::ui::WebView> m_contentView;
    std::shared_ptr<port::ui::View> m_errorView;
    std::shared_ptr<port::ui::View> m_errorBackgroundView;
    std::shared_ptr<port::ui::ImageView> m_errorImageView;
    std::shared_ptr<port::ui::Label> m_errorLabel;
};
