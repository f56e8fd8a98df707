#pragma once
// The navigation-bar pictures the SDK's web views draw: PNG files kept as Base64 text,
// fetched by name.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CVSessionImages {
  public:
    // The pictures by name ("CVImageNavigationBackground", ...): the PNG file, empty for
    // an unknown name, none when its text does not decode.
    void makeImageData();
    std::optional<std::vector<uint8_t>> getImageData(const std::string& name) const;
    static std::optional<std::vector<uint8_t>> decodeBase64(const std::string& text);

  private:
    // Navigation-bar picture name -> Base64 text of its PNG file.
    std::map<std::string, std::string> m_imageData;
};
