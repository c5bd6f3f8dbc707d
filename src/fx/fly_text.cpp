#include "fx/fly_text.h"

FlyTextList flyTexts = std::make_shared<TFlyTextList>();

void TFlyText::draw() {}
void TFlyText::drawMyText(const String&, int, int, const std::shared_ptr<TBMFont>&, int) {}
int TFlyText::textEnd(const String&, int x, int, const std::shared_ptr<TBMFont>&, int) { return x; }
void TFlyText::_updateStart() {}
void TFlyText::_updateBack() {}
void TFlyText::_updateMyParticles() {}
void TFlyText::update() {}
void TFlyText::start(float, float, float, float, float, float, int) {}
void TFlyText::getBack(int) {}
std::shared_ptr<TFlyText> createFlyText(const String& text, const std::shared_ptr<TBMFont>& font)
{
    auto t = std::make_shared<TFlyText>();
    t->q = text;
    t->font = font;
    flyTexts->push_back(t);
    return t;
}
void updateFlyTexts() {}
void drawFlyTexts() {}
void setupFlyTexts() {}
