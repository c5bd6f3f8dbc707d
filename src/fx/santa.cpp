#include "fx/santa.h"

plat::Image santaImage;

void TSanta::draw() {}
void TSanta::update() {}
void TSanta::reset() {}
void TSanta::reset1() { time = 0; }
void loadSantaImage() {}
