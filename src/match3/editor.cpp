/*
 * Runs the level editor: a loop that updates, draws, flips, and then acts on GUI buttons and mouse
 * presses until the fade has finished. Two variants carry the state between steps: `over` is the
 * palette entry under the mouse and `clicked` is the chosen one, each empty, a tile or bonus kind,
 * or a cell back. `typ` picks the tool, and `overTile` is the board cell under the mouse, found
 * anew in every update. Painting goes through setTile, which also keeps the level's list of
 * available tiles in step, while the random, chain and generator tools change the cell or level
 * themselves.
 */
#include "match3/editor.h"

#include "core/game_links.h"
#include "core/txt_file.h"
#include "fx/sople.h"
#include "gui/gui.h"
#include "gui/mouse.h"
#include "gui/vex_font.h"

#include <algorithm>

namespace {

// Left edge of the side panel in screen pixels. _drawPanel places the picture here, and
// _updateLevel ignores cells to the right of it while the panel shows, so both must use the same
// value.
constexpr float panelLeft = 624.f;

// Compares shared pointers, so this tests identity. That is enough because every kind exists once
// in its catalogue.
template <class T>
bool holds(const std::vector<T>& list, const T& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Removes the first equal item or appends a missing one. The order of the others is kept, so a
// second press on the same entry undoes the first.
template <class T>
void toggle(std::vector<T>& list, const T& item)
{
    const auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
    else
        list.push_back(item);
}

// Two empty variants compare equal, so the index test keeps "nothing hovered" from matching
// "nothing chosen".
bool sameEntry(const EditorEntry& a, const EditorEntry& b)
{
    return a.index() != 0 && a == b;
}

String levelsFolder()
{
    return plat::currentDir() + u"/data/levels/";
}

constexpr StringView noRequesterText = u"No file dialog program found: install zenity to open and save levels.";

} // namespace

void TEditor::setup()
{
    const auto table = loadTxtFile(u"txt/editor.txt");
    txtTiles = getTxtLine(table, 5);
    txtBack = getTxtLine(table, 6);
    Gui = loadGui(u"gfx/gui/editor/editor.gui");
    belka = loadImageChecked(u"gfx/gui/editor/belka.png");
    panel = loadImageChecked(u"gfx/gui/editor/right.png");
    clickedImg = loadImageChecked(u"gfx/gui/editor/clicked.png");
    // With its handle in the middle, the mark can be drawn at a palette centre without working out
    // a corner.
    if (clickedImg)
        plat::midHandleImage(clickedImg);
    font = plat::loadImageFont(u"gfx/fonts/webster.ttf", 20, plat::SMOOTHFONT);
    TileW = TileH = 40;
    // Scale that fits the chosen-entry mark to a palette slot: with a tileW of 80 it would be 40 /
    // 80 = 0.5. The test avoids a division by zero.
    ts = tileW > 0 ? TileW / tileW : 0.f;
}

// Three columns, 42 px apart across and 40 px apart down, for the default slot size. Index 4 is
// column 1, row 1: x = 670 + 42 = 712, y = 130 + 40 = 170. Hovering and drawing both use this, so
// a picture and its hit area stay together.
void TEditor::paletteCentre(int i, int& x, int& y) const
{
    x = static_cast<int>(670.f + static_cast<float>(i % 3) * (TileW + 2));
    y = static_cast<int>(130.f + static_cast<float>(i / 3) * TileH);
}

// ------------------------------------------------------------------ update

void TEditor::update()
{
    updateCommon();
    _updateVisible();
    _updateGui();
    _updateFade();
    if (typ == 0)
        _updateTiles();
    else if (typ == 1)
        _updateTilesBack();
    // Stands between the two groups of tools on purpose: the tools below act on `overTile`, which
    // this call finds for the current frame. The palettes above do not need it.
    _updateLevel();
    if (typ == 2)
        _updateRandom();
    else if (typ == 3)
        _updateChaines();
    else if (typ == 4)
        _updateTileGenerators();
    else if (typ == 5)
        _updateBonusy();
}

// "show" gets the opposite state of "hide", so one of the pair is on at a time; the listed tool
// buttons follow the panel.
void TEditor::_updateVisible()
{
    if (!Gui)
        return;
    const int shown = panelVisible ? 1 : 0;
    Gui->getItem(u"show")->setState(1 - shown, 1 - shown);
    Gui->getItem(u"hide")->setState(shown, shown);
    for (const StringView id : {u"randomize", u"bonusy", u"tiles", u"tilesback", u"create"})
        Gui->getItem(String(id))->setState(shown, shown);
}

// Leaves `over` empty when the panel is hidden, so an unseen palette can't be clicked. Null
// entries are skipped but still take up their slot. inRect includes its edges and rows touch, so
// at y = 150 both slot 0 (110 to 150) and slot 3 (150 to 190) match; the later index wins.
template <class Entry>
void TEditor::hoverPalette(const std::vector<Entry>& catalogue)
{
    over = std::monostate{};
    if (!panelVisible || !mouse)
        return;
    for (size_t i = 0; i < catalogue.size(); ++i) {
        int x = 0, y = 0;
        paletteCentre(static_cast<int>(i), x, y);
        if (catalogue[i] && mouse->inRect(static_cast<int>(static_cast<float>(x) - TileW / 2),
                                          static_cast<int>(static_cast<float>(y) - TileH / 2), static_cast<int>(TileW),
                                          static_cast<int>(TileH)))
            over = catalogue[i];
    }
}

void TEditor::_updateTiles()
{
    hoverPalette(tilesCatalog);
    if (mouse && mouse->leftPressed)
        if (const auto* kind = std::get_if<TileDataPtr>(&over))
            clickTile(*kind);
}

void TEditor::_updateTilesBack()
{
    hoverPalette(tileBacksCatalog);
    // A GUI item under the mouse takes precedence, so pressing a button does not also choose the
    // back behind it.
    if (Gui && !Gui->_over.empty())
        over = std::monostate{};
    if (mouse && mouse->leftPressed && over.index() != 0)
        clicked = over;
}

void TEditor::_updateBonusy()
{
    hoverPalette(bonusyCatalog);
    if (Gui && !Gui->_over.empty())
        over = std::monostate{};
    if (!mouse || !level)
        return;
    if (mouse->leftPressed) {
        if (const auto* kind = std::get_if<TileDataPtr>(&over)) {
            clicked = over;
            mouse->clear(); // the press chooses; it must not also paint
            toggle(level->availableBonuses, *kind);
            return;
        }
    }
    // Painting a bonus on a cell also makes it available in the level, even if an earlier press
    // had switched it off.
    if (mouse->leftPressed && overTile)
        if (const auto* kind = std::get_if<TileDataPtr>(&clicked); kind && *kind) {
            overTile->td = *kind;
            if (!holds(level->availableBonuses, *kind))
                level->availableBonuses.push_back(*kind);
        }
}

void TEditor::_updateLevel()
{
    // Cleared first, so without a level no tool or control acts on a cell from an earlier frame.
    overTile = nullptr;
    if (!level)
        return;
    level->over = nullptr;
    level->_updateTilesOverEditor();
    overTile = level->over;
    // Cells lying under the visible panel don't count as hovered, so a palette press can't paint
    // through it. With the panel hidden they can be edited again.
    if (mouse && static_cast<float>(mouse->x) > panelLeft && panelVisible) {
        overTile = nullptr;
        level->over = nullptr;
    }
}

// setType empties `clicked` and this tool never fills it, so the left-press branch of
// _controlEDITION doesn't paint over the random tile in the same frame. The chain and generator
// tools rely on this too.
void TEditor::_updateRandom()
{
    if (mouse && mouse->leftPressed && overTile && overTile->backId() > 0)
        overTile->td = getRandomTileData();
}

void TEditor::_updateChaines()
{
    if (mouse && mouse->leftPressed && overTile && overTile->backId() > 0) {
        overTile->_lancuch += 1;
        // Each press steps the chain layers 0, 1, 2 and back to 0.
        if (overTile->_lancuch > 2)
            overTile->_lancuch = 0;
    }
}

void TEditor::_updateTileGenerators()
{
    // The list holds the cell's own pointer, so a second press on the same cell takes it off the
    // list.
    if (mouse && mouse->leftPressed && overTile && level)
        toggle(level->tileCreators, overTile);
}

// ------------------------------------------------------------------ controls

void TEditor::_controlEDITION()
{
    if (!mouse || !overTile)
        return;
    if (mouse->leftPressed && clicked.index() != 0)
        setTile(overTile, clicked);
    else if (mouse->rightPressed)
        setTile(overTile, std::monostate{});
}

void TEditor::_controlGUI()
{
    if (!Gui)
        return;
    struct Action {
        StringView id;
        void (TEditor::*run)();
    };
    const Action actions[] = {
        {u"new", &TEditor::newLevel},          {u"randomize", &TEditor::randomizeLevel},
        {u"load", &TEditor::openLevel},        {u"save", &TEditor::saveLevel},
        {u"move-v", &TEditor::flipVertical},   {u"move-h", &TEditor::flipHorizontal},
        {u"clear-tiles", &TEditor::clearTiles},
    };
    // The position in this array is the `typ` value that update and draw branch on, so reordering
    // it would attach buttons to the wrong tools. The loop below counts the same six entries.
    const StringView tools[] = {u"tiles", u"tilesBack", u"random", u"chaines", u"create", u"bonusy"};
    for (int t = 0; t < 6; ++t)
        if (Gui->clickedItem(String(tools[t])))
            setType(t);
    for (const Action& action : actions)
        if (Gui->clickedItem(String(action.id)))
            (this->*action.run)();
    if (Gui->clickedItem(u"Show") || Gui->clickedItem(u"hide"))
        panelVisible = panelVisible ? 0 : 1;
    if (Gui->clickedItem(u"exit"))
        plat::endProgram(0);
}

// Dropping the choice matters: a tile kept from the previous tool would still be painted by
// _controlEDITION while another tool is active.
void TEditor::setType(int t)
{
    clicked = std::monostate{};
    over = std::monostate{};
    typ = t;
}

// The kind becomes the brush even when this press takes it off the available list. Painting it
// later puts it back through setTile, if its id is below 100.
void TEditor::clickTile(const TileDataPtr& kind)
{
    clicked = kind;
    if (level)
        toggle(level->availableTiles, kind);
}

// Picks a number within the list's size and walks to that kind, counting only ids below 100. Null
// means no level, an empty list or a count that ended before the number; callers store it as it
// is, leaving the cell without a tile.
TileDataPtr TEditor::getRandomTileData() const
{
    if (!level || level->availableTiles.empty())
        return nullptr;
    const int n = plat::rand(1, static_cast<int>(level->availableTiles.size()));
    int counted = 0;
    for (const TileDataPtr& kind : level->availableTiles)
        if (kind && kind->id < 100 && ++counted == n)
            return kind;
    return nullptr;
}

// The entry's type decides the change: a kind replaces the tile, a back replaces the cell's
// ground, and an empty entry or a null pointer removes the tile.
void TEditor::setTile(const TilePtr& cell, const EditorEntry& entry)
{
    if (!cell || !level)
        return;
    if (const auto* kind = std::get_if<TileDataPtr>(&entry); kind && *kind) {
        cell->td = *kind;
        cell->_EDITOR_checkMe();
        cell->backAlpha = 1;
        cell->backS = 1;
        // Bonus ids start at 101, so painted bonuses stay out of the list of ordinary tiles that
        // random filling draws from.
        if ((*kind)->id < 100 && !holds(level->availableTiles, *kind))
            level->availableTiles.push_back(*kind);
    } else if (const auto* back = std::get_if<TileBackPtr>(&entry); back && *back) {
        // A ring cell the grid cannot grow past would leave the board without its ring.
        if ((*back)->id != 0 && !level->_EDITOR_CanGrowAt(*cell))
            return;
        cell->tileBack = *back;
        cell->_EDITOR_checkMe();
        cell->backAlpha = 1;
        cell->backS = 1;
        // Back 0 means no cell, so choosing it takes the cell off the board and needs the opposite
        // follow-up from adding one.
        if ((*back)->id == 0)
            level->_EDITOR_CheckRemovedTile(*cell);
        else
            level->_EDITOR_CheckAddedTile(*cell);
    } else {
        cell->td = nullptr;
        cell->_EDITOR_checkMe();
    }
}

// Weighs cells by back: id 2 counts 1, id 3 counts 2, others nothing. Three cells of id 2 and two
// of id 3 give 3 + 4 = 7.
int TEditor::policzKase() const
{
    int amount = 0;
    if (!level)
        return 0;
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c)
            if (const TTile* cell = level->at(r, c))
                amount += cell->backId() == 2 ? 1 : cell->backId() == 3 ? 2 : 0;
    return amount;
}

void TEditor::newLevel()
{
    level = createEmptyLevel(8, 8, 0, 0);
    level->typ = u"MATCH-3";
}

// Returns the chosen path; callers take an empty one as nothing to do. Every call rewrites
// `notice`, so an old message disappears once a dialog could be opened.
String TEditor::askForFile(const String& title, bool save)
{
    bool noRequester = false;
    const String path = plat::requestFile(title, String(editorFileFilter), save, levelsFolder(), &noRequester);
    notice = noRequester ? String(noRequesterText) : String();
    if (noRequester)
        plat::notify(notice);
    return path;
}

void TEditor::openLevel()
{
    const String path = askForFile(u"Open level", false);
    if (path.empty())
        return;
    level = loadLevel(path);
    // Catalogue backgrounds carry no picture until LoadImg, so a loaded level needs this before it
    // is drawn.
    if (level->backGround)
        level->backGround->LoadImg();
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c)
            if (TTile* cell = level->at(r, c)) {
                cell->backAlpha = 1;
                cell->backS = 1;
            }
}

void TEditor::saveLevel()
{
    // The default folder is made on the first save, so the dialog opens in it.
    const String folder = levelsFolder();
    // A file type of 0 means nothing exists at that path. If the folder can't be made, the user is
    // told and the dialog still opens, so another place can be chosen.
    if (plat::fileType(folder) == 0 && !plat::createDir(folder, true))
        plat::notify(u"Can't create folder: '" + folder + u"' !");
    const String path = askForFile(u"Save level", true);
    // The file layer reports the failure on standard output; the screen says so too.
    if (!path.empty() && level && !level->save(path))
        notice = u"Can't save the level to " + path;
}

// Builds a new grid and then swaps it in, since moving cells in place would overwrite ones not yet
// read. True reverses the columns, false the rows: with 8 columns, cell (2, 0) goes to (2, 7).
// Only pointers move, so lists such as tileCreators still refer to the same cells.
void TEditor::mirror(bool leftToRight)
{
    if (!level)
        return;
    std::vector<std::array<TilePtr, MAX_GRID>> field(MAX_GRID);
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c) {
            const int nr = leftToRight ? r : level->rows - 1 - r;
            const int nc = leftToRight ? level->cols - 1 - c : c;
            field[static_cast<size_t>(nr)][static_cast<size_t>(nc)] = level->cellPtr(r, c);
        }
    level->gameField = std::move(field);
    // Runs after the swap so that it works on the new arrangement of cells.
    level->countMaths(0, 0);
}

void TEditor::flipVertical()
{
    mirror(true);
}

void TEditor::flipHorizontal()
{
    mirror(false);
}

// Empties the tiles and leaves backs and the level's available lists alone, so randomizeLevel can
// fill the board again.
void TEditor::clearTiles()
{
    if (!level)
        return;
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c)
            if (TTile* cell = level->at(r, c); cell && cell->backId() > 0)
                cell->td = nullptr;
}

// Each cell is drawn independently, without looking at its neighbours, so ready matches can
// appear; _drawInfo then reports them.
void TEditor::randomizeLevel()
{
    if (!level)
        return;
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c)
            if (TTile* cell = level->at(r, c); cell && cell->backId() > 0)
                cell->td = getRandomTileData();
}

// ------------------------------------------------------------------ loop

void TEditor::_prepareNewLevel()
{
    newLevel();
}

void TEditor::_prepareSelf()
{
    dFade = 0;
    fade = 1;
    clicked = std::monostate{};
}

void TEditor::prepare()
{
    _prepareNewLevel();
    _prepareSelf();
}

int TEditor::mainLoop()
{
    prepare();
    do {
        plat::cls();
        update();
        draw();
        plat::flip();
        // Controls come after the flip, so their changes to the level show in the next frame.
        // Buttons are handled before cell painting, which means a tool switch has already emptied
        // `clicked` when _controlEDITION looks at it.
        _controlGUI();
        _controlEDITION();
        // Letter codes are reached by distance from A; V is 21 further on. This key toggles the
        // panel just as the show and hide buttons do.
        if (plat::keyHit(plat::key::A + ('V' - 'A')) > 0)
            panelVisible = panelVisible ? 0 : 1;
        if (plat::keyHit(plat::key::A + ('I' - 'A')) > 0)
            loadSopleCatalog();
    } while (!fadedToBlack());
    return 0;
}

// ------------------------------------------------------------------ drawing

void TEditor::draw()
{
    _drawBack();
    _drawLevel();
    _drawPanel();
    if (panelVisible) {
        if (typ == 0)
            _drawTiles();
        else if (typ == 1)
            _drawTilesBacks();
        else if (typ == 5)
            _drawBonusy();
    }
    _drawGui();
    _drawInfo();
    _drawNotice();
    _drawFade();
}

void TEditor::_drawNotice()
{
    if (notice.empty())
        return;
    plat::setAlpha(1);
    // The black copy, 2 px right and down, is drawn first and serves as a shadow that keeps the
    // white text readable on any background.
    plat::setColor(0, 0, 0);
    plat::drawText(notice, 12, 542);
    plat::setColor(255, 255, 255);
    plat::drawText(notice, 10, 540);
}

void TEditor::_drawBack() {}

void TEditor::_drawLevel()
{
    if (!level)
        return;
    level->draw_editor();
    if (overTile) {
        level->_countSingleTilePosition(*overTile);
        plat::setColor(255, 255, 255);
        plat::setAlpha(0.4f);
        plat::setScale(1, 1);
        plat::drawRect(overTile->x1, overTile->y1, overTile->w, overTile->h);
        // Alpha goes back to full so that the highlight's 0.4 doesn't carry over into what is
        // drawn next.
        plat::setAlpha(1);
    }
}

void TEditor::_drawPanel()
{
    plat::setColor(255, 255, 255);
    plat::setAlpha(1);
    plat::setScale(1, 1);
    plat::setRotation(0);
    plat::drawImage(belka, 0, 0);
    if (panelVisible)
        plat::drawImage(panel, panelLeft, 0);
    const String text = u"Kasa do skolekcjonowania: " + toStr(policzKase());
    plat::setColor(0, 0, 0);
    plat::drawText(text, 12, 582);
    plat::setColor(255, 255, 255);
    plat::drawText(text, 10, 580);
}

// Draws each slot from the bottom up: a half-transparent mark for kinds in `marked`, the hover
// highlight, the picture, then the chosen mark. Null entries leave a gap, matching hoverPalette.
template <class Entry>
void TEditor::drawPalette(const std::vector<Entry>& catalogue, const std::vector<TileDataPtr>* marked, int r, int g,
                          int b)
{
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const Entry& entry = catalogue[i];
        if (!entry)
            continue;
        int x = 0, y = 0;
        paletteCentre(static_cast<int>(i), x, y);
        const float left = static_cast<float>(x) - TileW / 2;
        const float top = static_cast<float>(y) - TileH / 2;
        // Only tile and bonus kinds can be in `marked`; for backs this block is not compiled, as
        // the types would not compare.
        if constexpr (std::is_same_v<Entry, TileDataPtr>) {
            if (marked && holds(*marked, entry)) {
                plat::setColor(r, g, b);
                plat::setAlpha(0.5f);
                plat::drawRect(left, top, TileW, TileH);
                plat::setColor(255, 255, 255);
            }
        }
        const EditorEntry asEntry = entry;
        if (sameEntry(over, asEntry)) {
            plat::setAlpha(0.4f);
            plat::drawRect(left, top, TileW, TileH);
        }
        // A back's draw uses the caller's alpha, so the values left by the mark and highlight must
        // be undone first.
        plat::setAlpha(1);
        // The last argument differs by type: an animation frame for kinds, a scale for backs. Slot
        // 2 holds the 42-pixel pictures, the nearest size to the 40-pixel slot.
        if constexpr (std::is_same_v<Entry, TileDataPtr>)
            entry->draw(static_cast<float>(x), static_cast<float>(y), 2, 0);
        else
            entry->draw(static_cast<float>(x), static_cast<float>(y), 2, 1.0f);
        if (sameEntry(clicked, asEntry)) {
            plat::setScale(ts, ts);
            plat::drawImage(clickedImg, static_cast<float>(x), static_cast<float>(y));
            plat::setScale(1, 1);
        }
    }
}

void TEditor::_drawTiles()
{
    if (font)
        plat::setImageFont(font);
    drawOutlinedText(txtTiles, 940, 65, nullptr, nullptr, u"CENTER", 1.f, 1);
    drawPalette(tilesCatalog, level ? &level->availableTiles : nullptr, 0, 0, 0);
}

void TEditor::_drawTilesBacks()
{
    if (font)
        plat::setImageFont(font);
    drawOutlinedText(txtBack, 940, 65, nullptr, nullptr, u"CENTER", 1.f, 1);
    drawPalette(tileBacksCatalog, nullptr, 0, 0, 0);
}

void TEditor::_drawBonusy()
{
    if (font)
        plat::setImageFont(font);
    drawOutlinedText(txtBack, 940, 65, nullptr, nullptr, u"CENTER", 1.f, 1);
    drawPalette(bonusyCatalog, level ? &level->availableBonuses : nullptr, 255, 0, 0);
}

void TEditor::_drawInfo()
{
    if (!level)
        return;
    // Looked up anew on every draw, so the message and the marks on matched cells vanish as soon
    // as an edit breaks the last match.
    const auto matched = level->_updateTilesMatches_EDITOR();
    if (!matched || matched->empty())
        return;
    plat::setColor(0, 0, 0);
    plat::drawText(u"JEST MATCH NA PLANSZY", 12, 562);
    plat::setColor(255, 255, 255);
    plat::drawText(u"JEST MATCH NA PLANSZY", 10, 560);
    for (TTile* cell : *matched)
        cell->_EDITOR_drawMatched();
}

void TEditor::_drawDEBUG()
{
    if (!gameLink::debugMode() || !level)
        return;
    plat::setAlpha(1);
    plat::setColor(255, 255, 0);
    plat::drawRect(boardCenterX - 3, boardCenterY - 3, 6, 6);
    plat::setColor(255, 0, 0);
    plat::drawRect(boardCenterX - 1.5f, boardCenterY - 1.5f, 3, 3);
    const TTile* first = level->at(0, 0);
    const TTile* last = level->at(level->rows - 1, level->cols - 1);
    plat::setColor(255, 255, 255);
    // The outline joins the centres of the first and last cells, so it needs both; the text below
    // is drawn either way.
    if (first && last) {
        plat::drawRect(first->constX - 3, first->constY - 3, 6, 6);
        plat::drawRect(last->constX - 3, last->constY - 3, 6, 6);
        plat::drawLine(first->constX, first->constY, last->constX, first->constY);
        plat::drawLine(last->constX, first->constY, last->constX, last->constY);
        plat::drawLine(last->constX, last->constY, first->constX, last->constY);
        plat::drawLine(first->constX, last->constY, first->constX, first->constY);
    }
    const String text = u"LEVEL DIMENTIONS : " + toStr(level->rows) + u", " + toStr(level->cols) +
                        u"    - SCALE : " + plat::floatText(cellScale) + u"   LEVEL W, H : " + toStr(level->WWW) +
                        u", " + toStr(level->HHH) + u"   SCREEN : " + toStr(level->screenW) + u", " +
                        toStr(level->screenH);
    plat::setColor(0, 0, 0);
    plat::drawText(text, 9, 59);
    plat::setColor(255, 255, 255);
    plat::drawText(text, 10, 60);
}

void runEditor()
{
    auto editor = std::make_shared<TEditor>();
    // Must come before mainLoop, whose own preparation makes a fresh level and resets the fade but
    // loads no pictures, fonts or GUI.
    editor->setup();
    plat::printLine(u"WHERE : EDITOR");
    plat::sceneBegins();
    editor->mainLoop();
}
