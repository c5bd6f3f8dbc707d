// Decorations placed on the tree. Each points to its catalogue record and
// holds its screen position (where the record's handle sits); a chain holds its
// two ends instead. The active profile's list `all` owns them; every frame the
// tree scene updates them (wobble, twinkle, sparkle, hover) and draws them.
#pragma once

#include "tree/catalog.h"

#include <list>
#include <memory>

class TElementChoinki {
public:
    ElementData data; // never null in a placed element
    float x = 0.f, y = 0.f;
    float move = 0.5f; // wobble phase; rotation is -15 + 30 * move degrees
    float dMove = 0.f;
    float speed = 0.f;
    float per = 0.f; // remaining swing; 0 at rest

    virtual ~TElementChoinki() = default;

    // The position saved in the profile: "x y" as "%#.9g" texts.
    virtual String getPosString() const;
    // Drawn where it stands; drawM draws it shifted by (dx, dy).
    virtual void draw() { drawM(0.f, 0.f); }
    virtual void drawM(float, float) {}
    // 1 when the mouse is on the element; starts a wobble then.
    virtual int _updateOver();
    virtual void _updateMove();
    // The per-frame step; 1 when the mouse is over the element.
    virtual int update();
    virtual void switchDMove();
    // Starts a wobble when at rest.
    virtual void moveMe();

    float rotation() const { return -15.f + 30.f * move; }
};

using ElementChoinki = std::shared_ptr<TElementChoinki>;
using ElementList = std::list<ElementChoinki>;

class TBombka : public TElementChoinki {
public:
    void drawM(float dx, float dy) override;
};

class TOzdobka : public TElementChoinki {
public:
    int time = 0; // clock ms of the next sparkle

    void drawM(float dx, float dy) override;
    int update() override;
    virtual void _updateMyParticles();
};

class TLampka : public TElementChoinki {
public:
    float a = 0.5f;  // glow alpha
    float da = 0.3f; // its target

    void drawM(float dx, float dy) override;
    int update() override;
    virtual void _updateLight();
};

class TDekor : public TElementChoinki {
public:
    void drawM(float dx, float dy) override;
    int update() override;
};

class TLancuch : public TElementChoinki {
public:
    float x1 = 0.f, y1 = 0.f, x2 = 0.f, y2 = 0.f;

    String getPosString() const override;
    void drawM(float dx, float dy) override;
    int _updateOver() override;
};

// New placed elements holding the record; null when the record is null. The
// caller adds them to the profile.
std::shared_ptr<TBombka> createBombka(const ElementData& record, int x, int y);
std::shared_ptr<TOzdobka> createOzdobka(const ElementData& record, int x, int y);
std::shared_ptr<TLampka> createLampka(const ElementData& record, int x, int y);
std::shared_ptr<TDekor> createDekor(const ElementData& record, int x, int y);
std::shared_ptr<TLancuch> createLancuch(const ElementData& record, int x1, int y1, int x2, int y2);
