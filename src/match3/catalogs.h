// The board's shared catalogue objects: cell backs, tile kinds, bonus kinds,
// level backgrounds and frame pieces, read once at start-up and never copied.
// Every cell showing a kind points to the one TTileData of that kind, so kinds
// compare by identity. Lookups return the first record of an id, or null.
#pragma once

#include "platform/platform.h"

#include <array>
#include <memory>
#include <vector>

struct TRGB;

// Image slots 0..3: the 64-, 50-, 42- and 32-pixel pictures of one thing.
using ImageSet = std::array<plat::Image, 4>;
constexpr int IMAGE_SIZES = 4;

// Id 0: no cell; 1: plain cell; above 1: a plate that must be cleared.
class TTileBack {
public:
    int id = 0;
    ImageSet img;
    int matches = 0; // matches still needed to clear this back

    // Slot `size` at (x, y), frame 0, scaled; colour, alpha and blend are the caller's.
    void draw(float x, float y, int size, float scale) const;
    // Frame `frame` of the shared blink picture of slot `size`.
    void drawBlink(float x, float y, int size, float scale, int frame) const;
};

// A tile kind (ids up to 100) or a bonus kind (ids 101..112).
class TTileData {
public:
    int id = 0;
    ImageSet img;
    String imgUrl;
    std::shared_ptr<TRGB> rgb; // destruction particle colour; null for bonus kinds
    int maxFrames = 0;         // animation frames of a bonus picture; 0 for tile kinds
    int punkty = 0;            // score of one destroyed tile
    int partN = 0;             // particle image slot of its points pop-up
    int moc = 0;               // bonus power: radius, length or count

    // White; a one-frame picture always shows frame 0, and no picture shows a
    // frame past its last one.
    void draw(float x, float y, int size, int frame) const;
    // Black at alpha * 0.5 with alpha blending; leaves blend, colour and alpha set.
    void drawShadow(float x, float y, int size, int frame, float alpha) const;
};

class TBackGround {
public:
    int id = 0;
    plat::Image img; // null until LoadImg
    String url;
    int indoor = 0; // 1: a room, where no snow falls (key "indoor", missing is 0)

    void draw() const;
    // Loads the picture once; a missing file gives the notice "NO FILE : " + url.
    void LoadImg();
};

class TRamka {
public:
    int id = 0; // piece number 1..20
    plat::Image img;
    int ax = 0, ay = 0; // added to the position the board passes in

    void draw(float x, float y) const;
};

using TileBackPtr = std::shared_ptr<TTileBack>;
using TileDataPtr = std::shared_ptr<TTileData>;
using BackGroundPtr = std::shared_ptr<TBackGround>;
using RamkaPtr = std::shared_ptr<TRamka>;

constexpr int RAMKI_SLOTS = 20;

extern std::vector<TileBackPtr> tileBacksCatalog;
extern std::vector<TileDataPtr> tilesCatalog;
extern std::vector<TileDataPtr> bonusyCatalog;
extern std::vector<BackGroundPtr> backgroundsCatalog;
extern std::array<RamkaPtr, RAMKI_SLOTS> ramkiTable; // record n in slot n - 1
extern ImageSet chain1Images;                        // one chain layer
extern ImageSet chain2Images;                        // two chain layers
extern ImageSet blinkImages;                         // 9 frames of 42 x 42 each
extern std::vector<int> sizesTable;                  // read, used by nothing

// Loaders; each returns 0. Missing files read as empty catalogues (the back
// loader then still makes back 0), missing pictures leave their slot null.
int loadTileBacksCatalog();
int loadTilesCatalog();
int loadBonusyCatalog();
int loadBackgroundsCatalog();
int loadRamkiCatalog(); // records beyond the 20 slots are ignored
int loadSizes();        // a missing file gives an empty table

// Ids above 100 are looked up among the bonus kinds only.
TileDataPtr findTileData(int id);
TileDataPtr findBonusData(int id);
TileBackPtr findTileBack(int id);
// The first back with a non-zero id whose match count is m.
TileBackPtr findTileBackByMatches(int m);
// Prints "BG.id = <id>   id : <wanted>" for every background examined.
BackGroundPtr findBackground(int id);

// Score and pop-up slot of a tile kind by its `points` value as read.
struct TilePoints {
    int partN = 0;
    int punkty = 0;
};
TilePoints pointsFromValue(float value);
