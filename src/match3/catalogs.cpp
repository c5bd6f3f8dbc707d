/*
 * Loads the board's picture and rule tables from data files into global catalogs, then finds and
 * draws their records. Each loader reads a record count, walks the numbered records and fills one
 * object per record; the loaders return 0 in every case, so the result says nothing about success.
 * Lookups go through the catalogs in order and give null when nothing matches, so loading has to
 * come first. Board pictures exist in several sizes, and a size index picks the same size in every
 * image set.
 */
#include "match3/catalogs.h"

#include "core/config.h"
#include "core/num_util.h"
#include "gui/gui_object.h"
#include "core/strings.h"

#include <algorithm>

std::vector<TileBackPtr> tileBacksCatalog;
std::vector<TileDataPtr> tilesCatalog;
std::vector<TileDataPtr> bonusyCatalog;
std::vector<BackGroundPtr> backgroundsCatalog;
// Record n sits in slot n - 1; a slot without a record stays null.
std::array<RamkaPtr, RAMKI_SLOTS> ramkiTable;
ImageSet chain1Images;
ImageSet chain2Images;
ImageSet blinkImages;
// Empty when its file could not be read, so check the length before indexing.
std::vector<int> sizesTable;

namespace {

constexpr int BOARD_IMAGE_FLAGS = plat::FILTEREDIMAGE | plat::MIPMAPPEDIMAGE;
constexpr int BLINK_FRAMES = 9;
constexpr int STRIP_CELL = 42; // bonus and blink strips are cut in 42 x 42 frames

// Sizes index fixed arrays directly, so the board drawers test them here first and draw nothing
// for a bad one.
bool validSize(int size)
{
    return size >= 0 && size < IMAGE_SIZES;
}

// A still picture shows frame 0 whatever is asked; no picture shows a frame past its last.
int clampFrame(const plat::Image& picture, int frame)
{
    const int frames = plat::imageFrames(picture);
    if (frames <= 1 || frame < 0)
        return 0;
    // With 9 frames a request for 12 gives 8, the last index.
    return frame >= frames ? frames - 1 : frame;
}

// A board picture: filtered, mipmapped, centred. An empty path loads nothing.
plat::Image loadCentred(const String& path)
{
    if (path.empty())
        return nullptr;
    plat::Image img = plat::loadImage(path, BOARD_IMAGE_FLAGS);
    // Makes the x and y of a draw call mean the middle of the picture, not its corner.
    if (img)
        plat::midHandleImage(img);
    return img;
}

plat::Image loadCentredStrip(const String& path, int frames)
{
    if (path.empty())
        return nullptr;
    plat::Image img = plat::loadAnimImage(path, STRIP_CELL, STRIP_CELL, 0, frames, BOARD_IMAGE_FLAGS);
    if (img)
        plat::midHandleImage(img);
    return img;
}

// Values are read as floats and cut to whole numbers. The index picks one value from an entry that
// holds several, such as the three parts of a colour.
int readInt(const TKDFFile& file, StringView path, int index = 0)
{
    return truncToInt(file.getFloat(path, index));
}

// Works for any list of shared pointers whose items have an id. Null items are skipped, and with
// duplicate ids the earliest record wins.
template <class List>
typename List::value_type findById(const List& list, int id)
{
    for (const auto& item : list)
        if (item && item->id == id)
            return item;
    return nullptr;
}

// The image keys of a tile or bonus record, one per board size.
constexpr std::array<StringView, IMAGE_SIZES> sizeKeys = {u"img64x64", u"img50x50", u"img42x42", u"img32x32"};

} // namespace

void TTileBack::draw(float x, float y, int size, float scale) const
{
    if (!validSize(size))
        return;
    // The scale stays set after the draw. Colour and alpha are not touched, so the caller's values
    // apply.
    plat::setScale(scale, scale);
    plat::drawImage(img[size], x, y, 0);
}

// Blink frames come from the set shared by all backs, not from this back's own pictures. The frame
// is passed on unclamped and must lie within 0 to 8, the frames cut at loading.
void TTileBack::drawBlink(float x, float y, int size, float scale, int frame) const
{
    if (!validSize(size))
        return;
    plat::setScale(scale, scale);
    plat::drawImage(blinkImages[size], x, y, frame);
}

void TTileData::draw(float x, float y, int size, int frame) const
{
    if (!validSize(size))
        return;
    // Clears a tint left by earlier drawing, such as the black of a shadow. Alpha, blend and scale
    // remain the caller's.
    plat::setColor(255, 255, 255);
    plat::drawImage(img[size], x, y, clampFrame(img[size], frame));
}

// Draws the tile's own shape in black at half the given alpha, so 0.8 becomes 0.4. Draw it before
// the tile, and set alpha again in between: the tile's draw resets only the colour.
void TTileData::drawShadow(float x, float y, int size, int frame, float alpha) const
{
    plat::setBlend(plat::ALPHABLEND);
    plat::setColor(0, 0, 0);
    plat::setAlpha(alpha * 0.5f);
    if (!validSize(size))
        return;
    plat::drawImage(img[size], x, y, clampFrame(img[size], frame));
}

void TBackGround::draw() const
{
    // Colour, alpha and scale are all reset so that nothing left by earlier drawing tints, fades
    // or stretches the backdrop.
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    plat::setScale(1.f, 1.f);
    plat::drawImage(img, 0.f, 0.f, 0);
}

// Loads on first use, so repeated calls cost nothing once the picture is there. After a failure it
// stays null, and the next call tries again and gives the notice again. Call it before draw.
void TBackGround::LoadImg()
{
    if (img)
        return;
    img = url.empty() ? nullptr : plat::loadImage(url, plat::DEFAULT_IMAGE_FLAGS);
    if (!img)
        plat::notify(u"NO FILE : " + url);
}

void TRamka::draw(float x, float y) const
{
    // The offsets come from the record's d entry and shift this piece from the point the caller
    // gives.
    plat::drawImage(img, x + static_cast<float>(ax), y + static_cast<float>(ay), 0);
}

int loadTileBacksCatalog()
{
    const auto file = loadConfigFile(u"data/tilebacks.dat");
    // The count entry holds the last record number: records 0..i.
    const int last = readInt(*file, u"tilesets::i");
    std::vector<int> records = file->recordNumbers(u"tilesets", u"set", 0, last);
    // Back 0 (no cell) is always there: a board falls back to it for unknown backs.
    if (records.empty() || records.front() != 0)
        records.insert(records.begin(), 0);
    for (const int n : records) {
        const String set = u"tilesets::set" + toStr(n) + u"::";
        auto back = std::make_shared<TTileBack>();
        back->id = readInt(*file, set + u"id");
        back->matches = readInt(*file, set + u"match");
        for (int k = 0; k < IMAGE_SIZES; ++k)
            back->img[k] = loadCentred(file->getString(set + u"img" + toStr(k)));
        tileBacksCatalog.push_back(back);
    }
    // Chain and blink pictures belong to no single back; they are stored once per size beside the
    // records.
    for (int k = 0; k < IMAGE_SIZES; ++k) {
        chain1Images[k] = loadCentred(file->getString(u"tilesets::lancuch1_" + toStr(k)));
        chain2Images[k] = loadCentred(file->getString(u"tilesets::lancuch2_" + toStr(k)));
        blinkImages[k] = loadCentredStrip(file->getString(u"tilesets::blink_" + toStr(k)), BLINK_FRAMES);
    }
    return 0;
}

// Splits one number into a part number and points. Values 11 to 14 have fixed pairs, so 12 gives
// {12, 5}; another value such as 3 gives {3, 0}. Small whole numbers are exact in a float, which
// makes the equality tests reliable, and 11.5 ends as {11, 0}.
TilePoints pointsFromValue(float value)
{
    // Compared as read: 11.5 is not 11.
    if (value == 11.f)
        return {11, 10};
    if (value == 12.f)
        return {12, 5};
    if (value == 13.f)
        return {13, 1};
    if (value == 14.f)
        return {14, 3};
    return {truncToInt(value), 0};
}

int loadTilesCatalog()
{
    const auto file = loadConfigFile(u"data/tiles.dat");
    // Filled aside and moved into the catalog at the end, so loading again replaces the old
    // records instead of adding to them. Records still held elsewhere live on through their shared
    // pointers.
    std::vector<TileDataPtr> list;
    const int count = readInt(*file, u"tiles::i");
    for (const int n : file->recordNumbers(u"tiles", u"tile", 1, count)) {
        const String rec = u"tiles::tile" + toStr(n) + u"::";
        auto tile = std::make_shared<TTileData>();
        tile->id = readInt(*file, rec + u"id");
        tile->rgb = createRGB(readInt(*file, rec + u"rgb", 0), readInt(*file, rec + u"rgb", 1),
                              readInt(*file, rec + u"rgb", 2));
        // The position in sizeKeys is the board's size index: key 2, img42x42, fills img[2].
        for (int k = 0; k < IMAGE_SIZES; ++k)
            tile->img[k] = loadCentred(file->getString(rec + String(sizeKeys[k])));
        const TilePoints points = pointsFromValue(file->getFloat(rec + u"points"));
        tile->partN = points.partN;
        tile->punkty = points.punkty;
        list.push_back(tile);
    }
    tilesCatalog = std::move(list);
    return 0;
}

int loadBonusyCatalog()
{
    const auto file = loadConfigFile(u"data/bonusy.dat");
    std::vector<TileDataPtr> list;
    const int count = readInt(*file, u"bonusy::i");
    for (const int n : file->recordNumbers(u"bonusy", u"bonus", 1, count)) {
        const String rec = u"bonusy::bonus" + toStr(n) + u"::";
        auto bonus = std::make_shared<TTileData>();
        bonus->id = readInt(*file, rec + u"id");
        // Must be read before the pictures, because the strips are cut into this many frames.
        bonus->maxFrames = readInt(*file, rec + u"frames");
        bonus->moc = readInt(*file, rec + u"moc");
        // Every size is cut into 42 x 42 frames, whatever size its key names.
        for (int k = 0; k < IMAGE_SIZES; ++k)
            bonus->img[k] = loadCentredStrip(file->getString(rec + String(sizeKeys[k])), bonus->maxFrames);
        list.push_back(bonus);
    }
    bonusyCatalog = std::move(list);
    return 0;
}

int loadBackgroundsCatalog()
{
    const auto file = loadConfigFile(u"data/backGrounds.dat");
    std::vector<BackGroundPtr> list;
    const int count = readInt(*file, u"backgrounds::i");
    for (const int n : file->recordNumbers(u"backGrounds", u"back", 1, count)) {
        const String rec = u"backGrounds::back" + toStr(n) + u"::";
        auto back = std::make_shared<TBackGround>();
        back->id = readInt(*file, rec + u"id");
        // Only the path is kept; the picture itself waits for LoadImg, so unused backgrounds take
        // no image memory.
        back->url = file->getString(rec + u"img");
        // Reduced to 0 or 1, whatever non-zero number the file holds.
        back->indoor = readInt(*file, rec + u"indoor") != 0 ? 1 : 0;
        list.push_back(back);
    }
    backgroundsCatalog = std::move(list);
    return 0;
}

int loadRamkiCatalog()
{
    const auto file = loadConfigFile(u"data/ramka.dat");
    // Capped at the size of the table, because the record number is used below to index it.
    const int count = std::min(readInt(*file, u"ramki::i"), RAMKI_SLOTS);
    for (const int n : file->recordNumbers(u"ramki", u"ramka", 1, count)) {
        const String rec = u"ramki::ramka" + toStr(n) + u"::";
        auto piece = std::make_shared<TRamka>();
        // The id is the record number itself; unlike in the other catalogs, no id key is read.
        piece->id = n;
        const String path = file->getString(rec + u"img");
        piece->img = path.empty() ? nullptr : plat::loadImage(path, plat::DEFAULT_IMAGE_FLAGS);
        piece->ax = readInt(*file, rec + u"d", 0);
        piece->ay = readInt(*file, rec + u"d", 1);
        ramkiTable[n - 1] = piece;
    }
    return 0;
}

int loadSizes()
{
    std::vector<int> table;
    bool ok = false;
    const String text = plat::loadText(u"data/sizes.txt", &ok);
    if (ok)
        for (const String& piece : splitString(text, u" "))
            table.push_back(toInt(piece));
    // Assigned even when reading failed, so an old table does not survive a failed reload.
    sizesTable = std::move(table);
    return 0;
}

TileDataPtr findTileData(int id)
{
    // Ids above 100 belong to the bonuses: 100 is still looked up among the tiles, 101 among the
    // bonuses.
    if (id > 100)
        return findBonusData(id);
    return findById(tilesCatalog, id);
}

TileDataPtr findBonusData(int id)
{
    return findById(bonusyCatalog, id);
}

TileBackPtr findTileBack(int id)
{
    return findById(tileBacksCatalog, id);
}

// Skips back 0, the one without a cell, even when its match count fits. Among several with the
// same count the first in catalog order is returned.
TileBackPtr findTileBackByMatches(int m)
{
    for (const auto& back : tileBacksCatalog)
        if (back && back->id != 0 && back->matches == m)
            return back;
    return nullptr;
}

BackGroundPtr findBackground(int id)
{
    for (const auto& back : backgroundsCatalog) {
        if (!back)
            continue;
        // Prints one line for each record examined, up to and including the match.
        plat::printLine(u"BG.id = " + toStr(back->id) + u"   id : " + toStr(id));
        if (back->id == id)
            return back;
    }
    return nullptr;
}
