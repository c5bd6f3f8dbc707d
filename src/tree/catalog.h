// The shop: categories (the tabs) and the product catalogues. Records are made
// once at start-up and shared: a category's product list and its kind's global
// catalogue hold the same objects, and every placed element holds its record.
// A record whose picture failed to load keeps a null image: it draws nothing
// and is never hit.
#pragma once

#include "platform/platform.h"

#include <list>
#include <memory>

struct TDim;
struct TRGB;
class TKategoria;
class TElementData;

using ElementData = std::shared_ptr<TElementData>;
using ElementDataList = std::list<ElementData>;

class TElementData {
public:
    String typ; // "BOMBKA", "LANCUCH", "DEKOR", "OZDOBA" or "LAMPKA"
    int id = 0;
    String tytul;
    String opis; // "GWIAZDA" marks the tree-top star
    int cena = 0;
    float scale = 0.f;
    int hx = 0, hy = 0; // the point of the picture that sits on the element's position
    plat::Image gfx;    // mid-handled

    virtual ~TElementData() = default;

    // Draws gfx at (x, y) with its own handle in the current drawing state.
    virtual void draw(float x, float y);
    // The z-buffer layer for an element at (x, y).
    virtual int obliczWarstwe(int x, int y);
    // Queues gfx at (x, y) with the handle (hx, hy); a null colour is white. Returns the layer.
    virtual int drawWithHandle(int x, int y, const std::shared_ptr<TRGB>& colour, float rotation);
    // Empties the collision layers and writes gfx into layer 1 as drawn on the tree.
    virtual void collideWithHandle(int x, int y);
    virtual int update(int, int) { return 0; }
    virtual int getXAd();
    virtual int getYAd();
    virtual int getCenterX();
    virtual int getCenterY();

    bool isStar() const { return opis == u"GWIAZDA"; }
};

class TBombkaData : public TElementData {};
class TOzdobkaData : public TElementData {};

class TLampkaData : public TElementData {
public:
    plat::Image light; // the glow, mid-handled
    int lightHX = 0;
    int lightHy = 0;

    // Queues the glow (additive) in `layer` for a light at (x, y).
    void drawLight(int x, int y, float alpha, int layer);
};

// A chain hangs between two ends as a row of link stamps along a sagging curve.
class TLancuchData : public TElementData {
public:
    void drawMe(float x1, float y1, float x2, float y2);
    // 1 when the mouse is on a link.
    int checkOver(float x1, float y1, float x2, float y2);
    struct Point {
        int x = 0, y = 0;
    };
    Point getMPointDims(float x1, float y1, float x2, float y2) const;
    // The stamp parameters from 0 to exactly 1, one link every 7 pixels of span.
    static std::list<float> stampSteps(float x1, float y1, float x2, float y2);
    static void curvePoint(float x1, float y1, Point m, float x2, float y2, float t, float& px, float& py);
};

class TDekorData : public TElementData {
public:
    int obliczWarstwe(int x, int y) override;
    int drawWithHandle(int x, int y, const std::shared_ptr<TRGB>& colour, float rotation) override;
    void collideWithHandle(int x, int y) override;
    // Perspective: 0.6 at y = 480 growing to 1.0 at 580; 1 outside 480..580.
    static float perspectiveScale(int y);
};

class TKategoria {
public:
    ElementDataList produkty;
    int id = 0;
    plat::Image gfx; // nothing reads it
    String tytul;
    String opis;
    std::shared_ptr<TDim> dim;  // top-left of the inactive tab and its hover rectangle
    std::shared_ptr<TDim> cdim; // top-left of the active tab

    void _drawZakladka(float x, float y, float alpha);
};

using Kategoria = std::shared_ptr<TKategoria>;

// Global catalogues, one per kind, in file order; filled once, never emptied.
extern ElementDataList bombkiCatalog;
extern ElementDataList ozdobkiCatalog;
extern ElementDataList lampkiCatalog;
extern ElementDataList lancuchyCatalog;
extern ElementDataList dekoracjeCatalog;

// Each reads its "data/elementy_*.dat" and returns the new records, also
// appended to the kind's catalogue. A missing file gives no records.
ElementDataList loadBombkiCatalog();
ElementDataList loadOzdobkiCatalog();
ElementDataList loadLampkiCatalog();
ElementDataList loadLancuchyCatalog();
ElementDataList loadDekoracjeCatalog();
// The loader a category id selects (1..5); an empty list for any other id.
ElementDataList loadCatalogForCategory(int id);

// The first record of the kind with that id, or null.
ElementData findBombkaData(int id);
ElementData findOzdobkaData(int id);
ElementData findLampkaData(int id);
ElementData findLancuchData(int id);
ElementData findDekorData(int id);

// The categories of "data/kategorie.dat" with their products, and the five
// tree image positions; prints the positions and the product count.
struct TShopData {
    std::list<Kategoria> kategorie;
    int choinkaX[5] = {};
    int choinkaY[5] = {};
};
TShopData loadKategorie(const String& path = u"data/kategorie.dat");
