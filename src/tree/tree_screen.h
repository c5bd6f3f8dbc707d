// The tree-decorating screen, run in the state "TREE-SCREEN": a day or night
// scene with a five-layer tree, a shop panel with category tabs and a product
// page, a play button and a trash can. Also draws the same scene, without shop
// or input, behind the main menu. The held product, the moved element, the
// selected category and the page persist across visits.
#pragma once

#include "gui/ekran.h"
#include "fx/particles.h"
#include "tree/catalog.h"
#include "tree/elements.h"

#include <array>
#include <list>
#include <memory>

class TBMFont;
class TSanta;
class TProfileProgress;

class TTreeScreen : public TEkran {
public:
    int dontPlayMusicAfterTitleScreen = 1;
    plat::Image gfx;
    plat::Image gfxDay, gfxNight;
    std::array<plat::Image, 5> choinkaDay, choinkaNight;
    std::array<plat::Image, 3> sun;
    std::array<float, 3> rot{}, sunA{}, sunDa{};
    std::array<plat::Image, 5> choinka;
    plat::Image panelL, panelK, panelOko, panelP;
    plat::Image kosz;
    std::array<plat::Image, 2> sign; // 0 tree products, 1 floor decorations
    std::array<plat::Image, 5> inactiveImg, activeImg;
    float actS = 1.f;
    plat::Image pole;
    plat::Image priceBadge; // under each shop product's price
    float per = 0.f;
    float _dper = 0.f, _per = 0.f;
    float hidePer = 0.f, dHidePer = 0.f;
    float koszX = 0, koszy = 0, dkoszX = 0, dKoszy = 0, koszPer = 0, dKoszPer = 0, koszAlpha = 0, dKoszAlpha = 0;
    std::list<Kategoria> kategorie;
    Kategoria overCat, pickedCat;
    ElementData over, picked;
    ElementChoinki overOb, pickedOb;
    int productsActive = 1;
    std::shared_ptr<TBMFont> font;
    int EVENT_TREE_PUT = 0;
    int EVENT_PLAYER_PICKED = 0;
    ParticleList smokeList = std::make_shared<TParticleList>();
    int smokeTime = 0;
    std::shared_ptr<TSanta> santa;
    int startowy = 0;
    int chainStep = 0;
    float xp = 0.f, yp = 0.f;
    int przesuwamLancuch = 0;
    // Where the moved element hung when it was picked up.
    float pickedObX = 0.f, pickedObY = 0.f;
    std::array<int, 5> choinkaX{}, choinkaY{};
    int czubekX = 0, czubekY = 0;
    int snowTime = 0;

    void setup() override;
    void draw() override;
    void _updateGUI();
    void update() override;

    // Backdrop and the main menu's view.
    void _drawBack();
    void _drawSun();
    void _drawSanta();
    void _drawChoinka();
    void __drawBombki();
    void _drawOzdoby();
    void _drawPanels();
    void _drawKategorie();
    float setProperScale(const plat::Image& image, float maxW, float maxH);
    void _drawSingleProduct_unavailable(const ElementData& product, int x, int y);
    void _drawSingleProduct(const ElementData& product, int x, int y);
    // Picture (brightened when lit), price badge and price of one shop slot.
    void _drawProductInSlot(const ElementData& product, int x, int y, float alpha, bool lit);
    void _drawProdukty();
    void _drawLancuch();
    void _drawPicked();
    // The moved element at the mouse, above the scene and the shop, with the
    // invalid-spot sign off valid spots.
    void _drawMoved();
    void _drawOverOb() {}
    void drawFromOther();
    void _updatePer();
    void _updateKategorie();
    void _updateProdukty();
    void _updatePicked();
    void _updateSmoke();
    void _updateEnviroment();
    void _updateChoinka(int pickable);
    void _updateKosz();
    void updateFromOther();
    void prepare();
    String mainLoop();
    void _controlMOUSE();
    void _controlGUI();
    void _controlKEYBOARD();
    void goEye();
    void goNext();
    void goPrev();
    void goExit();
    // Run before every save that can happen while something is held (leaving
    // the screen, quitting): a chain taken from the tree gives its price back
    // and is held on as one from the shop, and a moved element goes back to
    // where it hung, so the saved tree holds neither a lost chain nor an
    // element at the mouse point. A move goes on when the screen runs again.
    void settleForSave();
    void wyrzuc();
    void pickObjectFromTree(const ElementChoinki& element);
    void pickCategory(const Kategoria& category);
    void pickProduct(const ElementData& record);
    void putBombka(const ElementData& record, int x, int y);
    void putOzdobka(const ElementData& record, int x, int y);
    void putLampka(const ElementData& record, int x, int y);
    void putDekor(const ElementData& record, int x, int y);
    void putLancuch(const ElementData& record, int x, int y);
    int canBeNext() const;
    int canBePrev() const;
    int canBeBought(const ElementData& record) const;
    ElementDataList getVisibleProductsList(const ElementDataList& list) const;
    int getChoinkaOVer(int x, int y);
    int getChoinkaOVer2(int x, int y);
    int koszOver();
    void BUY(const ElementData& record);
    void generateCreationParticles(float x, float y, int r);
    void setDayTree();
    void setNightTree();

    // The category list position of a category (-1 when not listed).
    int categoryIndex(const Kategoria& category) const;
    // The slide offset of the left panels: -W * sin(90 + 90 * per).
    float slideOffset() const;
    // 1 when the point lies on one of the five tree images (tested 0..4).
    int onTree(int x, int y);
    // The valid-spot rules for a record, the chain's distance rule aside.
    int spotValidFor(const ElementData& record, int x, int y);
};

extern std::shared_ptr<TTreeScreen> treeScreen;

// The active profile, or null.
std::shared_ptr<TProfileProgress> activeTreeProfile();
// The tree screen's draw factor of held things: 1 without a tree screen.
float treeActS();
