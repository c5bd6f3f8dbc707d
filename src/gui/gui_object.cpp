#include "gui/gui_object.h"

bool hasKindUpdate(int kind) { return false; }
void TDim::update() {}
std::shared_ptr<TDim> createDim(int x, int y, int w, int h) { return std::make_shared<TDim>(); }
std::shared_ptr<TDim> createDimAt(int x, int y) { return std::make_shared<TDim>(); }
std::shared_ptr<TRGB> createRGB(int r, int g, int b) { return std::make_shared<TRGB>(TRGB{r, g, b}); }
TGuiObject::TGuiObject() { clear(); }
void TGuiObject::move(float, float) {}
void TGuiObject::setPosition(int, int) {}
void TGuiObject::clear() {}
void TGuiObject::update(float, float) {}
void TGuiObject::updateClass(int, int) {}
void TGuiObject::updateParams() {}
void TGuiObject::wygasAlpha() {}
void TGuiObject::wygasScale() {}
void TGuiObject::_drawFrame() {}
void TGuiObject::draw(float, float) {}
void TGuiObject::setKey(int) {}
void TGuiObject::setRGB(int, int, int) {}
void TGuiObject::setState(int, int) {}
void TGuiObject::countDims() {}
void TGuiObject::countDims2() {}
void TGuiObject::updateMe(float, float) {}
float rampToward(float value, float target, float step) { return target; }
