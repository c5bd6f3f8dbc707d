// The summary over a won board: the stars collected, the time bonus (timed
// mode only) and the score bonus, credited to the active profile as soon as
// the screen opens, then spelled out letter by letter in flying texts while a
// panel spins in. A click or Escape sends the letters back; the screen ends
// when the last one has gone.
#pragma once

#include "gui/ekran.h"
#include "fx/particles.h"

#include <array>
#include <memory>

class TBMFont;
struct TRGB;

// What a won level is worth in stars.
struct TStarReward {
    int collected = 0;
    int timeBonus = 0;  // 0 in the relaxed mode
    int scoreBonus = 0;
    int earned = 0;
};

class TWinScreen : public TEkran {
public:
    ParticleList myParticles = std::make_shared<TParticleList>();
    plat::Image img;
    int toExit = 0;
    std::shared_ptr<TBMFont> font1;
    std::shared_ptr<TBMFont> font2;
    String txtClick;
    String txtStarsCollected;
    String txtTimeBonus;
    String txtScoreBonus;
    String txtEarnedStars;
    // Ramps that only advance; nothing draws them.
    float alphaT = 0.f, dAlphaT = 0.f;
    std::array<float, 4> pointsAlpha{}, dPointsAlpha{};
    std::array<int, 4> pointsTime{};

    void setup() override;
    void draw() override;
    void update() override;
    virtual void _drawBack();
    virtual void _drawText();
    virtual void _drawPoints() {}
    virtual void _drawBackPanel() {}
    virtual void _updateBack();
    virtual void _updateAlphaT();
    virtual void _updateMyParticles() {}
    virtual void _updatePoints();
    virtual std::shared_ptr<TRGB> randomRGB() const;
    virtual std::shared_ptr<TRGB> setRGB(int index) const;
    virtual void createTextsNormal();
    virtual void createTextsRelaxed();
    virtual void createTexts();
    // score div 500.
    virtual int przeliczPunkty(int score) const;
    // Whole 40-second spans of the time left.
    virtual int przeliczCzas(float time) const;
    virtual void prepare();
    // Runs the summary; returns "".
    virtual String mainLoop();
    virtual void goExit();

    // The reward of the level on the level screen for a profile of this mode.
    TStarReward reward(int mode) const;

private:
    void creditReward(const TStarReward& r) const;
    void addLabel(const String& text, const std::shared_ptr<TBMFont>& font, int step, int y, int controlY,
                  int base) const;
    void addValue(int value, const std::shared_ptr<TBMFont>& font, int step, int y, int controlY, int base) const;
};

extern std::shared_ptr<TWinScreen> winScreen;
