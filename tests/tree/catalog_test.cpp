/*
 * Writes small .dat files into a scratch data/ folder, runs the shop loaders on them and checks
 * both the returned lists and the global catalogue of each kind. The loaders take their paths from
 * the current directory and add to catalogues shared by the whole process, so folder and
 * catalogues are set up and undone around each CatalogTest case. The last two tests use no
 * fixture: one checks the offset arithmetic on records built in memory, the other loads the real
 * shop data from the folder the tests were started in.
 */
#include "tree_fixture.h"

#include "platform/platform.h"
#include "gui/gui_object.h"
#include "tree/catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A scratch working folder holding data/ files; the catalogues are emptied
// before and after so every test sees only its own records.
class CatalogTest : public tree_test::TreeFixture {
protected:
    fs::path dir;
    fs::path oldDir;

    void SetUp() override
    {
        // The base fixture loads gfx/pixel.png by a relative path, so it has to run before the
        // working folder changes.
        TreeFixture::SetUp();
        oldDir = fs::current_path();
        // mkdtemp writes the unique name over the trailing X characters in place, which is why
        // this is a writable array and not a pointer to a literal.
        char pattern[] = "/tmp/velmora-tree-XXXXXX";
        dir = ::mkdtemp(pattern);
        fs::create_directories(dir / "data");
        fs::copy_file(oldDir / "gfx" / "pixel.png", dir / "pix.png");
        fs::current_path(dir);
        clearCatalogs();
    }
    void TearDown() override
    {
        clearCatalogs();
        // The old folder comes back before the scratch one is deleted, so later tests that use
        // relative paths, such as ShippedShop, find their data again.
        fs::current_path(oldDir);
        fs::remove_all(dir);
        TreeFixture::TearDown();
    }
    static void clearCatalogs()
    {
        for (auto* c : {&bombkiCatalog, &ozdobkiCatalog, &lampkiCatalog, &lancuchyCatalog, &dekoracjeCatalog})
            c->clear();
    }
    void write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary: it is flushed and closed at the end of this statement, so a
        // loader called next sees the whole text.
        std::ofstream(dir / "data" / name) << text;
    }
};

TEST_F(CatalogTest, ProductFileFillsRecordsAndTheKindsCatalogue)
{
    // The entry i gives the number of objN sections. The first record carries fractions on
    // purpose: handle 3.9 must come out as 3 and price 5.8 as 5, cut and not rounded, while s
    // keeps its fraction.
    write("elementy_bombki.dat", "bombki {\n i = 4\n"
                                 " obj1 {\n id = 7\n gfx = \"pix.png\"\n handle = 3.9, 4\n tytul = \"Red\"\n"
                                 " opis = \"x\"\n cena = 5.8\n s = 0.75\n }\n"
                                 " obj2 {\n id = 7\n cena = 9\n }\n"
                                 " obj3 {\n id = 2\n }\n"
                                 " obj4 {\n id = 3\n cena = -4\n }\n}\n");
    const auto list = loadBombkiCatalog();
    // Both records with id 7 are kept; a repeated id affects lookups, not the list.
    ASSERT_EQ(list.size(), 4u);
    ASSERT_EQ(bombkiCatalog.size(), 4u);
    const auto& first = list.front();
    // This compares pointers: the returned list and the catalogue share the same record objects.
    EXPECT_EQ(first, bombkiCatalog.front());
    EXPECT_EQ(first->typ, u"BOMBKA");
    EXPECT_EQ(first->id, 7);
    EXPECT_EQ(first->hx, 3);
    EXPECT_EQ(first->hy, 4);
    EXPECT_EQ(first->cena, 5);
    EXPECT_FLOAT_EQ(first->scale, 0.75f);
    EXPECT_EQ(first->tytul, u"Red");
    ASSERT_TRUE(first->gfx);
    // A record with missing entries: free, scale 0, handle at the corner, no picture.
    const auto& bare = *std::next(list.begin(), 2);
    EXPECT_EQ(bare->cena, 0);
    EXPECT_EQ(bare->scale, 0.f);
    EXPECT_EQ(bare->hx, 0);
    EXPECT_FALSE(bare->gfx);
    // Repeated ids resolve to the earlier record; lookups are per kind.
    EXPECT_EQ(findBombkaData(7), first);
    EXPECT_EQ(findBombkaData(2), bare);
    EXPECT_EQ(findBombkaData(99), nullptr);
    EXPECT_EQ(findOzdobkaData(7), nullptr);
    // A negative price is read as free: buying must never pay the player.
    EXPECT_EQ(list.back()->cena, 0);
}

TEST_F(CatalogTest, ChainsIgnoreHandlesAndLightsReadTheirGlow)
{
    write("elementy_lancuchy.dat", "lancuchy {\n i = 1\n obj1 {\n id = 1\n handle = 5, 6\n }\n}\n");
    write("elementy_lampki.dat", "lampki {\n i = 2\n obj1 {\n id = 1\n light = \"pix.png\"\n lightHandle = 4, 9\n }\n"
                                 " obj2 {\n id = 2\n }\n}\n");
    const auto chains = loadLancuchyCatalog();
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains.front()->typ, u"LANCUCH");
    // The file gives this chain the handle 5, 6, yet it must stay at 0, 0.
    EXPECT_EQ(chains.front()->hx, 0);
    EXPECT_EQ(chains.front()->hy, 0);
    EXPECT_NE(dynamic_cast<TLancuchData*>(chains.front().get()), nullptr);
    const auto lights = loadLampkiCatalog();
    ASSERT_EQ(lights.size(), 2u);
    auto* lit = dynamic_cast<TLampkaData*>(lights.front().get());
    ASSERT_NE(lit, nullptr);
    EXPECT_TRUE(lit->light);
    EXPECT_EQ(lit->lightHX, 4);
    EXPECT_EQ(lit->lightHy, 9);
    auto* bare = dynamic_cast<TLampkaData*>(lights.back().get());
    EXPECT_EQ(bare->lightHX, 0);
    EXPECT_EQ(bare->lightHy, 0);
}

TEST_F(CatalogTest, CategoriesReadTheirProductsPositionsAndTreeImages)
{
    // Positions are cut to whole numbers even where they are stored as floats: 104.7 becomes 104
    // and 458.9 becomes 458. Tree image 3 has no entry and image 4 only a y, so the missing
    // coordinates stay 0.
    write("kategorie.dat", "kategorie {\n i = 3\n choinkaPos0x = 458.9\n choinkaPos0y = 152\n choinkaPos4y = 455\n"
                           " k1 {\n id = 5\n tytul = \"Gifts\"\n pos = 104.7, 48\n cpos = 100, 49\n }\n"
                           " k2 {\n id = 9\n }\n"
                           " k3 {\n id = 5\n }\n}\n");
    write("elementy_dekoracje.dat", "dekoracje {\n i = 2\n obj1 {\n id = 1\n }\n obj2 {\n id = 2\n }\n}\n");
    const TShopData shop = loadKategorie();
    ASSERT_EQ(shop.kategorie.size(), 3u);
    const auto& first = shop.kategorie.front();
    EXPECT_EQ(first->id, 5);
    EXPECT_EQ(first->tytul, u"Gifts");
    EXPECT_EQ(first->dim->x, 104.f);
    EXPECT_EQ(first->cdim->y, 49.f);
    EXPECT_EQ(first->produkty.size(), 2u);
    EXPECT_EQ(first->produkty.front()->typ, u"DEKOR");
    // An unknown id gives an empty category; a repeated one reads its file again.
    EXPECT_TRUE((*std::next(shop.kategorie.begin()))->produkty.empty());
    EXPECT_EQ(shop.kategorie.back()->produkty.size(), 2u);
    // Two categories with id 5 each read the two-product file, so the catalogue holds 2 + 2
    // records while each category lists only its own two. A lookup of id 1 still finds the record
    // of the first reading.
    EXPECT_EQ(dekoracjeCatalog.size(), 4u);
    EXPECT_EQ(findDekorData(1), first->produkty.front());
    EXPECT_EQ(shop.choinkaX[0], 458);
    EXPECT_EQ(shop.choinkaY[0], 152);
    EXPECT_EQ(shop.choinkaY[4], 455);
    EXPECT_EQ(shop.choinkaX[3], 0);
}

TEST_F(CatalogTest, MissingOrBrokenFilesGiveAnEmptyShop)
{
    EXPECT_TRUE(loadKategorie().kategorie.empty());
    EXPECT_TRUE(loadBombkiCatalog().empty());
    // Both files break off inside a section, and the second has a word where the count belongs.
    // Loading must return normally; the loop below accepts whatever number of categories comes
    // back, as long as none has products.
    write("kategorie.dat", "kategorie {\n i = 2\n k1 {\n id = 1\n");
    write("elementy_bombki.dat", "bombki { i = \"lots\" obj1 {");
    const TShopData shop = loadKategorie();
    for (const auto& cat : shop.kategorie)
        EXPECT_TRUE(cat->produkty.empty());
}

TEST(CatalogOffsets, OffsetsToTheImageCentreTruncateTwice)
{
    struct Case {
        int w, h, hx, hy;
        float scale;
        int xAd, yAd;
    };
    // The half size is cut first, then the scaled result. In the last case 33 / 2 gives 16, and
    // (16 - 3) * 0.75 = 9.75 gives 9; without the first cut it would be 13.5 * 0.75 = 10.125, so
    // 10.
    const Case cases[] = {
        {31, 20, 0, 0, 1.f, 15, 10},
        {40, 46, 18, 1, 1.f, 2, 22},
        {40, 40, 10, 5, 0.5f, 5, 7},
        {33, 33, 3, 3, 0.75f, 9, 9},
    };
    treeScreen.reset();
    for (const Case& c : cases) {
        TBombkaData r;
        r.gfx = tree_test::solidImage(c.w, c.h);
        r.hx = c.hx;
        r.hy = c.hy;
        r.scale = c.scale;
        EXPECT_EQ(r.getXAd(), c.xAd) << c.w << " " << c.scale;
        EXPECT_EQ(r.getYAd(), c.yAd) << c.h << " " << c.scale;
    }
}

// The shipped shop: every category and product loads with its picture.
TEST(ShippedShop, EveryProductHasItsPicture)
{
    const TShopData shop = loadKategorie();
    ASSERT_EQ(shop.kategorie.size(), 5u);
    int stars = 0;
    for (const auto& cat : shop.kategorie) {
        EXPECT_FALSE(cat->produkty.empty()) << toUtf8(cat->tytul);
        for (const auto& p : cat->produkty) {
            EXPECT_TRUE(p->gfx) << toUtf8(p->tytul);
            // Lights carry a second picture for their glow, which has to load as well.
            if (auto* light = dynamic_cast<TLampkaData*>(p.get())) {
                EXPECT_TRUE(light->light) << toUtf8(p->tytul);
            }
            stars += p->isStar() ? 1 : 0;
        }
    }
    // The whole shipped shop offers exactly one product that counts as a tree-top star.
    EXPECT_EQ(stars, 1);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(shop.choinkaX[j], 458);
    for (auto* c : {&bombkiCatalog, &ozdobkiCatalog, &lampkiCatalog, &lancuchyCatalog, &dekoracjeCatalog})
        c->clear();
}

} // namespace
