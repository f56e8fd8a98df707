/*
 * Runs the offscreen driver with a client that notes its calls and draws frames of known colour,
 * then checks the order of calls, the exit status and the written PNG. Launch creates the display
 * link that produces the frames and posts a task; an app event drops the link. The red channel
 * carries the frame number, so the screenshot tells which frame was written.
 */
#include "port/app/OffscreenDriver.h"

#include "port/app/AppClient.h"
#include "port/app/DisplayLink.h"
#include "port/app/MainThreadQueue.h"
#include "port/core/Screen.h"
#include "port/gl/GlSurface.h"
#include "tests/support/app/TestRoots.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each tick draws one frame on the main thread: a clear whose red channel is the frame number.
class RecordingClient : public port::AppClient {
  public:
    // The surface has to be active before Launch, and the task posted here must run before the
    // first frame, as the expected call lists show.
    void Launch() override
    {
        calls.push_back("launch");
        launchedWithSurface = port::GlSurface::Active() != nullptr;
        link = std::make_unique<port::DisplayLink>([this] { DrawFrame(); });
        port::MainThreadQueue::Post([this] { calls.push_back("task"); });
    }
    void Touches(int, const std::vector<port::TouchPoint>&) override { calls.push_back("touches"); }
    void HandleAppEvent(port::AppEvent event) override
    {
        calls.push_back(event == port::AppEvent::WillTerminate ? "terminate" : "event");
        // Without the link no further DrawFrame comes, so nothing is drawn after the terminate
        // event.
        link.reset();
    }
    void RunMainThreadTasks() override { port::MainThreadQueue::RunPending(); }
    void WaitFrameIdle() override {}

    void DrawFrame()
    {
        port::GlSurface* surface = port::GlSurface::Active();
        ASSERT_TRUE(surface->MakeCurrent());
        ++frames;
        // An 8-bit channel stores frames / 255 as the frame number itself: frame 3 gives byte 3.
        // This holds up to 255 frames.
        glClearColor(frames / 255.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        surface->Present();
        surface->ReleaseCurrent();
        calls.push_back("frame");
        // The request is made inside a frame that is already drawn and noted, so that frame still
        // counts.
        if (frames == quitAfterFrame)
            port::AppDriver::RequestQuit();
    }

    std::vector<std::string> calls;
    bool launchedWithSurface = false;
    int frames = 0;
    int quitAfterFrame = -1;
    std::unique_ptr<port::DisplayLink> link;
};

bool ReadPng(const std::string& path, png_image* image, std::vector<uint8_t>* pixels)
{
    *image = {};
    // libpng's simplified reader needs the version set before the first call. The row stride of 0
    // further down means tightly packed rows, which fits a buffer of PNG_IMAGE_SIZE bytes.
    image->version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(image, path.c_str()))
        return false;
    image->format = PNG_FORMAT_RGBA;
    pixels->resize(PNG_IMAGE_SIZE(*image));
    return png_image_finish_read(image, nullptr, pixels->data(), 0, nullptr);
}

TEST(OffscreenDriver, RunsTheAskedFramesThenEndsAndWritesTheLastFrame)
{
    testsupport::TestRoots roots;
    port::AppOptions options;
    options.offscreen = true;
    options.width = 64;
    options.height = 40;
    options.frames = 3;
    options.screenshot = roots.Base() + "/shot.png";
    RecordingClient client;

    EXPECT_EQ(0, port::OffscreenDriver(options).Run(client));

    EXPECT_TRUE(client.launchedWithSurface);
    EXPECT_EQ((std::vector<std::string>{"launch", "task", "frame", "frame", "frame", "terminate"}), client.calls);
    EXPECT_EQ(64, port::Screen::PointWidth());
    EXPECT_EQ(40, port::Screen::PointHeight());
    EXPECT_EQ(nullptr, port::GlSurface::Active());

    png_image image;
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(ReadPng(options.screenshot, &image, &pixels));
    EXPECT_EQ(64u, image.width);
    EXPECT_EQ(40u, image.height);
    EXPECT_EQ(3, pixels[0]);
    EXPECT_EQ(255, pixels[3]);
}

TEST(OffscreenDriver, AScreenshotThatCannotBeWrittenEndsWithStatus1)
{
    testsupport::TestRoots roots;
    port::AppOptions options;
    options.width = 16;
    options.height = 16;
    options.frames = 1;
    // The folder is not created, so the file cannot be written and Run returns 1 in place of 0.
    options.screenshot = roots.Base() + "/missing-folder/shot.png";
    RecordingClient client;

    EXPECT_EQ(1, port::OffscreenDriver(options).Run(client));
}

// A quit request (a closing alert's OK) ends the run before the next frame, as a normal end.
TEST(OffscreenDriver, AQuitRequestEndsTheRunBeforeTheNextFrame)
{
    testsupport::TestRoots roots;
    port::AppOptions options;
    options.width = 16;
    options.height = 16;
    options.frames = 5;
    options.screenshot = roots.Base() + "/shot.png";
    RecordingClient client;
    // Five frames are asked for and the quit comes in the second, so the list below has two frames
    // and the red byte is 2.
    client.quitAfterFrame = 2;

    EXPECT_EQ(0, port::OffscreenDriver(options).Run(client));

    EXPECT_EQ((std::vector<std::string>{"launch", "task", "frame", "frame", "terminate"}), client.calls);
    png_image image;
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(ReadPng(options.screenshot, &image, &pixels));
    EXPECT_EQ(2, pixels[0]) << "the last frame drawn is the one written";
}

} // namespace
