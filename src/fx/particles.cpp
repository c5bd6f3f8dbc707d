#include "fx/particles.h"

ParticleList particles = std::make_shared<TParticleList>();
ParticleList auxParticles = std::make_shared<TParticleList>();
int particlesOn = 1;
std::array<plat::Image, 50> particleImages;
std::array<plat::Image, 2> glowImages;

void TParticle::setup() {}
void TParticle::update() {}
void TParticle::draw() {}
void TParticle::destroy() {}
void TParticle::stepAlpha(int) {}
void TParticle::stepScale() {}
void TParticle::clampAlphaAndScale() {}
bool TParticle::finished() const { return false; }
void TParticle::move() {}
void TParParticle::update() {}
TTextParticle::TTextParticle() { sx = sy = 1; }
void TTextParticle::update() {}
void TTextParticle::draw() {}
void TTextParticle::_updateStandardData() {}
void TTextParticle::_updateStart() {}
void TTextParticle::_updateNext() {}
void TCurveParticle::update() {}
void TCurveParticle::gene() {}
void Poswiata::setup() {}
void Poswiata::draw(float, float, float, float) {}

std::shared_ptr<TParticle> spawnStarBurst(int, int, const ParticleList&) { return std::make_shared<TParticle>(); }
std::shared_ptr<TParticle> spawnSmoke(int, int, const ParticleList&) { return std::make_shared<TParticle>(); }
std::shared_ptr<TParticle> spawnSparkle(int, int, int, const ParticleList&, float, float) { return std::make_shared<TParticle>(); }
std::shared_ptr<TParticle> spawnPointsPopup(int, int, int, const ParticleList&, int) { return std::make_shared<TParticle>(); }
std::shared_ptr<TParticle> spawnVanishRing(int, int, int, const ParticleList&) { return std::make_shared<TParticle>(); }
std::shared_ptr<TTextParticle> spawnTextBanner(int, int, int, int, float) { return std::make_shared<TTextParticle>(); }
std::shared_ptr<TTextParticle> spawnBigBanner(int, int, int, int) { return std::make_shared<TTextParticle>(); }
std::shared_ptr<TTextParticle> spawnLongBanner(int, int, int, int) { return std::make_shared<TTextParticle>(); }
std::shared_ptr<TParticle> spawnColorDust(int, int, const std::shared_ptr<TRGB>&) { return std::make_shared<TParticle>(); }
std::shared_ptr<TParticle> spawnCashStar(int, int, const ParticleList&, int) { return std::make_shared<TParticle>(); }
std::shared_ptr<TParticle> spawnParticle(int, int, int, int, const std::shared_ptr<TRGB>&, int, const ParticleList&) { return std::make_shared<TParticle>(); }
std::shared_ptr<TParticle> spawnParticleWithSpeed(int, int, int, int, float, float, const std::shared_ptr<TRGB>&, int, const ParticleList&) { return std::make_shared<TParticle>(); }
std::shared_ptr<TParticle> spawnChainSpark(int, int, int) { return std::make_shared<TParticle>(); }
std::shared_ptr<TParticle> spawnPlateShard(int, int, int, int) { return std::make_shared<TParticle>(); }
void updateParticles(const ParticleList&) {}
void drawParticles(const ParticleList&) {}
void updateParticlesAlways(const ParticleList&) {}
void loadParticleImages() {}
