/*
 * Reads the shop's data files into shared product records and finds records by kind and id. One
 * loader serves all five kinds, steered by a table that gives each its file, key group, type word,
 * global list and record class. loadKategorie reads the tabs, and each tab's id picks the product
 * file to load, which also fills the global list that the find functions search. A lookup
 * therefore returns null until its kind has been loaded. Loading a kind again appends a second set
 * of records, while lookups go on returning the first.
 */
#include "tree/catalog.h"

#include "core/config.h"
#include "core/num_util.h"
#include "gui/gui_object.h"

#include <algorithm>
#include <functional>

ElementDataList bombkiCatalog;
ElementDataList ozdobkiCatalog;
ElementDataList lampkiCatalog;
ElementDataList lancuchyCatalog;
ElementDataList dekoracjeCatalog;

namespace {

// What distinguishes the five product files.
struct KindSpec {
    const char16_t* file;
    const char16_t* group;
    const char16_t* keyword;
    ElementDataList* catalog;
    // Makes the record of the right subclass. loadCatalog relies on this when it casts a light's
    // record.
    std::function<ElementData()> make;
};

plat::Image loadMid(const String& path, int flags)
{
    plat::Image img = plat::loadImage(path, flags);
    // The drawing code places pictures by their middle unless it sets a handle of its own.
    plat::midHandleImage(img);
    return img;
}

ElementDataList loadCatalog(const KindSpec& kind)
{
    ElementDataList result;
    auto file = loadConfigFile(kind.file);
    const String g = kind.group;
    // The group's "i" entry is the upper bound for the record numbers read below.
    const int n = truncToInt(file->getFloat(g + u"::i"));
    const bool isChain = g == u"lancuchy";
    const bool isLight = g == u"lampki";
    for (const int i : file->recordNumbers(g, u"obj", 1, n)) {
        // Record 3 of the first kind has keys such as "bombki::obj3::id".
        const String key = g + u"::obj" + toStr(i) + u"::";
        ElementData rec = kind.make();
        rec->id = truncToInt(file->getFloat(key + u"id"));
        rec->gfx = loadMid(file->getString(key + u"gfx"), plat::FILTEREDIMAGE);
        rec->typ = kind.keyword;
        // Chains have no hanging point: their links are stamped by the middle of the picture, so
        // hx and hy stay 0.
        if (!isChain) {
            rec->hx = truncToInt(file->getFloat(key + u"handle", 0));
            rec->hy = truncToInt(file->getFloat(key + u"handle", 1));
        }
        rec->tytul = file->getString(key + u"tytul");
        rec->opis = file->getString(key + u"opis");
        // A negative price would pay the player for buying and charge for a refund.
        rec->cena = std::max(0, truncToInt(file->getFloat(key + u"cena")));
        rec->scale = file->getFloat(key + u"s");
        if (isLight) {
            // The unchecked cast holds because the "lampki" row of the table makes TLampkaData.
            // Group name and maker must be changed together.
            auto* light = static_cast<TLampkaData*>(rec.get());
            light->light = loadMid(file->getString(key + u"light"), plat::DEFAULT_IMAGE_FLAGS);
            light->lightHX = truncToInt(file->getFloat(key + u"lightHandle", 0));
            light->lightHy = truncToInt(file->getFloat(key + u"lightHandle", 1));
        }
        result.push_back(rec);
        // The same object goes into both lists, so a change made through one is seen through the
        // other.
        kind.catalog->push_back(rec);
    }
    return result;
}

const KindSpec& kindSpec(int categoryId)
{
    // Built on the first call. The row order is the category numbering, 1 for the first row, so
    // moving a row would give a tab the wrong products.
    static const KindSpec specs[] = {
        {u"data/elementy_bombki.dat", u"bombki", u"BOMBKA", &bombkiCatalog,
         [] { return std::make_shared<TBombkaData>(); }},
        {u"data/elementy_ozdobki.dat", u"ozdobki", u"OZDOBA", &ozdobkiCatalog,
         [] { return std::make_shared<TOzdobkaData>(); }},
        {u"data/elementy_lampki.dat", u"lampki", u"LAMPKA", &lampkiCatalog,
         [] { return std::make_shared<TLampkaData>(); }},
        {u"data/elementy_lancuchy.dat", u"lancuchy", u"LANCUCH", &lancuchyCatalog,
         [] { return std::make_shared<TLancuchData>(); }},
        {u"data/elementy_dekoracje.dat", u"dekoracje", u"DEKOR", &dekoracjeCatalog,
         [] { return std::make_shared<TDekorData>(); }},
    };
    // No range check here: callers must pass 1 to 5.
    return specs[categoryId - 1];
}

ElementData findIn(const ElementDataList& catalog, int id)
{
    // A linear search in file order, so with a repeated id the earlier record wins.
    for (const auto& rec : catalog)
        if (rec->id == id)
            return rec;
    return nullptr;
}

} // namespace

ElementDataList loadBombkiCatalog() { return loadCatalog(kindSpec(1)); }
ElementDataList loadOzdobkiCatalog() { return loadCatalog(kindSpec(2)); }
ElementDataList loadLampkiCatalog() { return loadCatalog(kindSpec(3)); }
ElementDataList loadLancuchyCatalog() { return loadCatalog(kindSpec(4)); }
ElementDataList loadDekoracjeCatalog() { return loadCatalog(kindSpec(5)); }

ElementDataList loadCatalogForCategory(int id)
{
    // The id comes from a data file, and this test keeps it inside the table.
    if (id < 1 || id > 5)
        return {};
    return loadCatalog(kindSpec(id));
}

// Ids are unique only within a kind, so the caller has to know the kind and pick the matching
// function.
ElementData findBombkaData(int id) { return findIn(bombkiCatalog, id); }
ElementData findOzdobkaData(int id) { return findIn(ozdobkiCatalog, id); }
ElementData findLampkaData(int id) { return findIn(lampkiCatalog, id); }
ElementData findLancuchData(int id) { return findIn(lancuchyCatalog, id); }
ElementData findDekorData(int id) { return findIn(dekoracjeCatalog, id); }

TShopData loadKategorie(const String& path)
{
    TShopData shop;
    auto file = loadConfigFile(path);
    const int n = truncToInt(file->getFloat(u"kategorie::i"));
    for (const int k : file->recordNumbers(u"kategorie", u"k", 1, n)) {
        const String key = u"kategorie::k" + toStr(k) + u"::";
        auto cat = std::make_shared<TKategoria>();
        cat->id = truncToInt(file->getFloat(key + u"id"));
        cat->tytul = file->getString(key + u"tytul");
        cat->opis = file->getString(key + u"opis");
        // The two entries of "pos" are x and y, and "cpos" is read the same way for the active
        // tab.
        cat->dim = createDimAt(truncToInt(file->getFloat(key + u"pos", 0)), truncToInt(file->getFloat(key + u"pos", 1)));
        cat->cdim =
            createDimAt(truncToInt(file->getFloat(key + u"cpos", 0)), truncToInt(file->getFloat(key + u"cpos", 1)));
        // This needs the id read above. Each category id should occur once in the file, because
        // every load appends to the global list.
        cat->produkty = loadCatalogForCategory(cat->id);
        shop.kategorie.push_back(cat);
    }
    for (int j = 0; j < 5; ++j) {
        // There is no separator before the axis letter: the keys run from
        // "kategorie::choinkaPos0x" to "kategorie::choinkaPos4y".
        const String key = u"kategorie::choinkaPos" + toStr(j);
        shop.choinkaX[j] = truncToInt(file->getFloat(key + u"x"));
        shop.choinkaY[j] = truncToInt(file->getFloat(key + u"y"));
        plat::printLine(u"WCZYTANE: " + toStr(shop.choinkaX[j]) + u", " + toStr(shop.choinkaY[j]));
    }
    size_t count = 0;
    // Adds up the tabs' own lists, so a product listed under two tabs counts twice.
    for (const auto& cat : shop.kategorie)
        count += cat->produkty.size();
    plat::printLine(u"WSZYSTKICH PRODUKTOW W SKLEPIE : " + toStr(static_cast<int>(count)));
    return shop;
}
