// The main menu, run in the state "MAIN-MENU": the night tree scene with snow
// behind a title from which golden stars drift, buttons that slide in from the
// left, and the greeting of the active player. Returns "NEW-QUEST",
// "RESUME-QUEST" or "END". Other screens draw it behind themselves and keep
// its stars falling through _updateAnims / _updateFromOtherScreen.
#pragma once

#include "gui/ekran.h"
#include "fx/particles.h"

#include <array>
#include <memory>

// Centre of the title picture.
constexpr float TITLE_X = 210;
constexpr float TITLE_Y = 62;

class TMainMenu : public TEkran {
public:
    plat::Image panel;
    plat::Image logo;
    float per = 0;  // slide-in progress 0..1
    float lPer = 0; // eased slide-in progress 0..1
    float x2 = TITLE_X;
    float y2 = TITLE_Y;
    std::array<String, 3> txtHello; // before the name, after it, without a profile
    ParticleList starParticles = std::make_shared<TParticleList>();
    int partTime = 0;
    int creditsTime = 0;

    void setup() override;
    void draw() override;
    void update() override;

    void resetCreditsTime();
    void _drawBack();
    void _drawLogo();
    void _updateFromOtherScreen();
    void _updateEnviroment() {}
    void _updateBack();
    void _updateGuiAlpha();
    void _updateAnims();
    void _updateCreditsTime();
    void _prepareProfileManagerButton();
    void _prepareSelf();
    void _prepareAnims();
    void prepare();
    String mainLoop();
    void _controlKEYBOARD();
    void _controlGUI();
    void goProfileManager();
    void goQuest();
    void goSettings();
    void goCredits() {}
    void goExit();
    void goOut();
};

extern std::shared_ptr<TMainMenu> mainMenu;
