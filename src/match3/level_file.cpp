// The level file: the reader that builds a board from a path and the writer
// that saves a board in its current state (the profile's saved quest board).
// Every key is named once below; names match without regard to case, so the
// writer's spelling also serves the reader.
#include "match3/level.h"

#include "core/config.h"
#include "core/num_util.h"
#include "core/strings.h"

#include <algorithm>

namespace {

namespace key {
constexpr StringView id = u"Level::id";
constexpr StringView typ = u"Level::typ";
constexpr StringView url = u"level::url";
constexpr StringView starsCollected = u"Level::starsCollected";
constexpr StringView scoreCollected = u"Level::scoreCollected";
constexpr StringView music = u"Level::music";
constexpr StringView availableTiles = u"level::availableTiles";
constexpr StringView availableBonuses = u"level::availableBonuses";
constexpr StringView background = u"level::background";
constexpr StringView rows = u"level::rows";
constexpr StringView cols = u"level::cols";
constexpr StringView actTime = u"level::actTime";
constexpr StringView maxTime = u"level::maxTime";
constexpr StringView tileCreators = u"level::tileCreators";
constexpr StringView tileC = u"level::tileC";       // + k, values row and column
constexpr StringView field = u"level::Field::row";   // + n, the back ids
constexpr StringView tiles = u"level::Tiles::row";   // + n, the tile kind ids
constexpr StringView chaines = u"level::chaines::row"; // + n, the chain layers
} // namespace key

const String MATCH3_TYPE = u"MATCH-3";
const String DEFAULT_MUSIC = u"game1";

String withNumber(StringView base, int n)
{
    return String(base) + toStr(n);
}

int readInt(const TKDFFile& file, StringView path, int index = 0)
{
    return truncToInt(file.getFloat(path, index));
}

// The platform's text-to-integer form of the kind lists: optional sign, "$" for
// hexadecimal, "%" for binary, leading blanks skipped; anything else gives 0.
int kindId(StringView text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] <= u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < text.size() && text[i] == u'%') {
        base = 2;
        ++i;
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t ch = text[i];
        int digit = -1;
        if (ch >= u'0' && ch <= u'9')
            digit = ch - u'0';
        else if (ch >= u'a' && ch <= u'f')
            digit = ch - u'a' + 10;
        else if (ch >= u'A' && ch <= u'F')
            digit = ch - u'A' + 10;
        if (digit < 0 || digit >= base)
            break;
        value = std::min(value * base + digit, 1LL << 31);
    }
    return static_cast<int>(negative ? -value : std::min(value, (1LL << 31) - 1));
}

std::vector<int> kindIds(const String& text)
{
    std::vector<int> ids;
    for (const String& piece : splitString(text, u" "))
        ids.push_back(kindId(piece));
    return ids;
}

String kindList(const std::vector<TileDataPtr>& kinds)
{
    String text;
    for (const TileDataPtr& kind : kinds)
        if (kind)
            text += toStr(kind->id) + u" ";
    return trim(text);
}

// The grid's extent, clamped to the board's fixed capacity.
int gridExtent(const TKDFFile& file, StringView path, StringView name)
{
    const int value = readInt(file, path);
    const int clamped = std::clamp(value, 0, MAX_GRID);
    if (clamped != value)
        plat::printLine(u"Level " + String(name) + u" out of range : " + toStr(value) + u", read as " +
                        toStr(clamped));
    return clamped;
}

// A saved board holds its number as "QUEST-" + id (or "STAGE-" + id); a level
// file as the plain number.
int readLevelId(const TKDFFile& file)
{
    String text = trim(file.getString(key::id));
    for (const StringView kind : {StringView(u"QUEST-"), StringView(u"STAGE-")})
        if (text.size() > kind.size() && equalsNoCase(StringView(text).substr(0, kind.size()), kind))
            text = text.substr(kind.size());
    return truncToInt(toFloat(text));
}

} // namespace

LevelPtr loadLevel(const String& path)
{
    auto level = std::make_shared<TLevel>();
    const auto file = loadConfigFile(path);
    level->typ = upper(file->getString(key::typ));
    level->TLevelData::url = file->getString(key::url);
    level->id = readLevelId(*file);
    // The writer stores them; a resumed board keeps what the player earned on it.
    level->starsCollected = readInt(*file, key::starsCollected);
    level->scoreCollected = readInt(*file, key::scoreCollected);
    if (level->typ != MATCH3_TYPE)
        plat::printLine(u"Level type is not " + MATCH3_TYPE + u" : \"" + level->typ + u"\" in " + path);
    readLevelBoard(*file, *level);
    return level;
}

void readLevelBoard(const TKDFFile& file, TLevel& level)
{
    const std::vector<int> tileIds = kindIds(file.getString(key::availableTiles));
    const std::vector<int> bonusIds = kindIds(file.getString(key::availableBonuses));

    const float backgroundValue = file.getFloat(key::background);
    level.backGround = findBackground(truncToInt(backgroundValue));
    if (!level.backGround)
        plat::notify(u"Nie znalazlem tla: " + plat::floatText(backgroundValue));
    level.backGroundId = truncToInt(backgroundValue);
    level.rows = gridExtent(file, key::rows, u"rows");
    level.cols = gridExtent(file, key::cols, u"cols");
    level.musicID = file.getString(key::music);

    level.availableTiles.clear();
    level.availableBonuses.clear();
    level.czas = readInt(file, key::actTime);
    level.maxCzas = readInt(file, key::maxTime);
    for (const int id : tileIds)
        level.availableTiles.push_back(findTileData(id)); // a missing kind stays as a null entry
    for (const int id : bonusIds)
        if (TileDataPtr bonus = findBonusData(id))
            level.availableBonuses.push_back(bonus);

    for (int c = 0; c < level.cols; ++c)
        for (int r = 0; r < level.rows; ++r) {
            const int fieldId = readInt(file, withNumber(key::field, r + 1), c);
            const int tileId = readInt(file, withNumber(key::tiles, r + 1), c);
            const int chain = readInt(file, withNumber(key::chaines, r + 1), c);
            auto cell = std::make_shared<TTile>();
            cell->_parent = &level;
            cell->_lancuch = chain;
            cell->tileBack = findTileBack(fieldId);
            // An unknown back reads as no cell: every used cell must have a back.
            const bool known = cell->tileBack != nullptr;
            if (!known)
                cell->tileBack = findTileBack(0);
            cell->available = known && fieldId != 0 ? 1 : 0;
            if (cell->available && tileId != 0)
                cell->td = findTileData(tileId);
            level.gameField[r][c] = cell;
        }

    level.countMaths(200, 120);

    level.tileCreators.clear();
    const int creators = std::min(readInt(file, key::tileCreators), MAX_GRID * MAX_GRID);
    for (const int k : file.recordNumbers(u"level", u"tileC", 1, creators)) {
        const int r = readInt(file, withNumber(key::tileC, k), 0);
        const int c = readInt(file, withNumber(key::tileC, k), 1);
        const TilePtr& cell = level.cellPtr(r, c);
        if (!cell) {
            showError(u"Generator " + toStr(k) + u" outside the board : " + toStr(r) + u", " + toStr(c));
            continue;
        }
        level.tileCreators.push_back(cell);
    }
}

bool TLevel::save(const String& path)
{
    const auto file = createConfigFile();
    const String kind = typ == u"HIDDEN-OBJECT" ? u"STAGE" : u"QUEST";
    file->setString(key::id, kind + u"-" + toStr(id));
    file->setString(key::typ, upper(typ));
    file->setFloat(key::starsCollected, static_cast<float>(starsCollected));
    file->setFloat(key::scoreCollected, static_cast<float>(scoreCollected));
    if (musicID.empty())
        musicID = DEFAULT_MUSIC;
    file->setString(key::music, musicID);
    // The level file the board came from, so that a board and a profile that
    // disagree can be told apart.
    if (!TLevelData::url.empty())
        file->setString(key::url, TLevelData::url);
    // A board with cells keeps them whatever its type says, so a saved game is never lost.
    if (typ == MATCH3_TYPE || (rows > 0 && cols > 0))
        _saveMatch3(*file);
    return file->save(path);
}

void TLevel::_saveMatch3(TKDFFile& file) const
{
    file.setString(key::availableTiles, kindList(availableTiles));
    file.setString(key::availableBonuses, kindList(availableBonuses));
    // The id the board was read with: a board without a loaded background still saves.
    file.setFloat(key::background, static_cast<float>(backGroundId));
    file.setFloat(key::rows, static_cast<float>(rows));
    file.setFloat(key::cols, static_cast<float>(cols));
    file.setFloat(key::actTime, static_cast<float>(czas));
    file.setFloat(key::maxTime, static_cast<float>(maxCzas));
    file.setFloat(key::tileCreators, static_cast<float>(tileCreators.size()));
    int k = 1;
    for (const TilePtr& cell : tileCreators) {
        const String entry = withNumber(key::tileC, k++);
        file.setFloat(entry, cell->r, 0);
        file.setFloat(entry, cell->c, 1);
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const TTile* cell = at(r, c);
            const float back = cell ? static_cast<float>(cell->backId()) : 0.f;
            const float tile = cell && cell->td ? static_cast<float>(cell->td->id) : 0.f;
            const float chain = cell ? static_cast<float>(cell->_lancuch) : 0.f;
            file.setFloat(withNumber(key::field, r + 1), back, c);
            file.setFloat(withNumber(key::tiles, r + 1), tile, c);
            file.setFloat(withNumber(key::chaines, r + 1), chain, c);
        }
}
