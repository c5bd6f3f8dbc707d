// The three user settings (full screen, music and sound volume 0..10), kept in
// baseDir + "/Data/settings.dat", and the graphics mode they choose. Volumes
// reach the sound manager as fractions (value / 10). Also the settings dialog
// run over the main menu or the pause menu: a full-screen toggle and two rows
// of ten bulbs with plus and minus buttons.
#pragma once

#include "gui/ekran.h"

#include <array>
#include <memory>

class TOptions : public TEkran {
public:
    std::array<plat::Image, 2> bulb; // [0] off, [1] on
    int fullScreen = 1;
    int soundVol = 5;
    int musicVol = 5;
    int debugMode = 1; // not saved

    // Writes the three settings; a failed write leaves the old file and prints a line.
    void saveOptions();
    // Reads the file (writing the current values first when it is missing),
    // prints its tree and hands the volumes to the sound manager. Values are
    // taken as they are, without a range check.
    void loadOptions();
    float soundVolFloat() const;
    float musicVolFloat() const;
    // 800 x 600 at 60 Hz, full screen when fullScreen is non-zero.
    void openScreen();
    // Clamps both volumes to 0..10 and hands them to the sound manager.
    void checkSoundStuff();
    void switchScreen();

    // The layout "gfx/gui/options/options.gui" and the two bulbs; once, in loading.
    void setup() override;
    void draw() override;
    void update() override;
    // The screen behind, then the drawing state back to plain white.
    void _drawBack();
    void _drawBars();
    // Shows the toggle of the current mode; bulb clicks set a volume 1..10.
    void _updateGUIOperations();
    // Runs the dialog over `screen` until it has faded out, then saves.
    void mainLoop(TEkran* screen);
};

extern std::shared_ptr<TOptions> options;

// The path of the settings file under the current baseDir.
String settingsPath();
