# Third-party libraries from Debian's packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(OpenAL REQUIRED)
find_package(box2d REQUIRED)
# Web pages: litehtml's static target carries its include path and UTF-8 define, which only
# the page renderer (port/ui/web/renderer) compiles and links with; it needs gumbo, which its
# package does not link.
find_package(litehtml REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLESV1 REQUIRED IMPORTED_TARGET glesv1_cm)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo)
# The Ogg encoder writes test fixtures only.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
# Test support only (the loopback fake servers); its flags must reach every includer.
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# Everything the game links, in one interface target.
add_library(glimmerfolk_third_party INTERFACE)
target_link_libraries(glimmerfolk_third_party INTERFACE
  Threads::Threads ZLIB::ZLIB PNG::PNG CURL::libcurl OpenSSL::SSL OpenSSL::Crypto
  SQLite::SQLite3 Freetype::Freetype Fontconfig::Fontconfig OpenAL::OpenAL box2d::box2d
  PkgConfig::SDL2 PkgConfig::EGL PkgConfig::GLESV1 PkgConfig::MINIZIP PkgConfig::JSONCPP
  PkgConfig::TINYXML PkgConfig::PLIST PkgConfig::SNDFILE ${CMAKE_DL_LIBS})
