// Shared set-up of the layout and widget tests: a temporary folder for small
// layouts and images, a current mouse driven by scripted input, the fake
// clock and frameDelta 1.
#pragma once

#include "core/frame_timer.h"
#include "gui/gui.h"
#include "gui/mouse.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace guitest {

namespace hl = plat::headless;

inline std::string capture(const std::function<void()>& body)
{
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
}

inline std::string notice(const std::string& text)
{
    return " >> BLAD! << : " + text + "\n";
}

class GuiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/velmora-gui-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = fromUtf8(pattern);
        startDir = plat::currentDir();
        for (int b = 1; b <= 3; ++b) {
            hl::releaseButton(b);
        }
        hl::releaseKey(plat::key::LControl);
        plat::flushMouse();
        plat::flushKeys();
        hl::setMouse(0, 0);
        hl::setClock(10000);
        frameDelta = 1.0f;
        savedReload = guiReloadEnabled;
        mouse = std::make_unique<TMouse>();
    }
    void TearDown() override
    {
        for (int b = 1; b <= 3; ++b) {
            hl::releaseButton(b);
        }
        hl::releaseKey(plat::key::LControl);
        plat::flushMouse();
        plat::flushKeys();
        guiReloadEnabled = savedReload;
        plat::changeDir(startDir);
        plat::deleteDir(dir, true);
    }

    String write(const String& name, const String& text) const
    {
        const String path = dir + u"/" + name;
        EXPECT_TRUE(plat::saveText(text, path));
        return path;
    }
    // An opaque white w x h PNG.
    String image(const String& name, int w, int h) const
    {
        const String path = dir + u"/" + name;
        EXPECT_TRUE(plat::savePixmapPNG(plat::TPixmap(w, h, 0xFFFFFFFFu), path));
        return path;
    }
    // The mouse at (x, y) for the next update.
    void pointAt(int x, int y) const { hl::setMouse(x, y); }
    // One frame of input: the mouse state, then the widget.
    void step(TGuiObject& w)
    {
        mouse->update();
        w.update(0, 0);
    }
    void step(TGui& gui)
    {
        mouse->update();
        gui.update();
    }

    String dir;
    String startDir;
    int savedReload = 0;
    std::unique_ptr<TMouse> mouse;
};

} // namespace guitest
