#include "fx/snow.h"

SnowList snowFlakes = std::make_shared<TSnowList>();
std::array<plat::Image, 3> snowImages;

TSnow::TSnow() {}
void TSnow::update() {}
void TSnow::draw() {}
void TSnow::destroy() {}
std::shared_ptr<TSnow> createSnowFlake(int, int, int, int) { return std::make_shared<TSnow>(); }
void updateSnow(const SnowList&) {}
void drawSnow(const SnowList&) {}
void drawSnowBack(const SnowList&) {}
void drawSnowFront(const SnowList&) {}
void loadSnowImages() {}
