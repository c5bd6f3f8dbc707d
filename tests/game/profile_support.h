// Helpers of the profile tests: a temporary profiles folder, a quest of small
// level sets whose levels tell themselves apart by their clock (set * 100 +
// level seconds), and the globals the profiles touch, put back afterwards.
#pragma once

#include "game/profile.h"
#include "game/profile_manager.h"
#include "game/program.h"
#include "match3/catalogs.h"
#include "match3/level.h"
#include "match3/level_manager.h"
#include "match3/main_game.h"
#include "spine_support.h"

#include <string>
#include <vector>

namespace profile_test {

using namespace spine_test;

// A 4 x 4 board whose inner 2 x 2 cells are playable.
inline std::string levelText(int seconds)
{
    const std::string t = std::to_string(seconds);
    return "Level {\n\ttyp = \"MATCH-3\"\n\trows = 4\n\tcols = 4\n\tactTime = " + t + "\n\tmaxTime = " + t +
           "\n\tField {\n\t\trow1 = 0, 0, 0, 0\n\t\trow2 = 0, 1, 1, 0\n\t\trow3 = 0, 1, 1, 0\n\t\trow4 = 0, 0, 0, 0\n\t}\n\n}\n\n";
}

class ProfileWorld {
public:
    // One set per count, with ids 1, 2, ... and that many levels each.
    explicit ProfileWorld(const std::vector<int>& setSizes = {2, 1})
        : oldDir_(profilesDir), oldList_(profilesListPath), oldManager_(levelManager), oldGame_(mainGame),
          oldBacks_(tileBacksCatalog)
    {
        tileBacksCatalog.clear();
        for (int id = 0; id <= 1; ++id) {
            auto back = std::make_shared<TTileBack>();
            back->id = id;
            tileBacksCatalog.push_back(back);
        }
        profilesDir = tmp.str() + u"/Profiles/";
        profilesListPath = profilesDir + u"profiles.dat";
        fs::create_directories(tmp.path() / "Profiles");
        levelManager = std::make_shared<TLevelManager>();
        mainGame = std::make_shared<TMainGame>();
        for (std::size_t s = 0; s < setSizes.size(); ++s) {
            auto set = std::make_shared<TZestaw>();
            set->id = static_cast<int>(s) + 1;
            for (int n = 1; n <= setSizes[s]; ++n) {
                const fs::path file = tmp.path() / "levels" / ("s" + std::to_string(s + 1) + "l" + std::to_string(n) + ".lvl");
                writeFile(file, levelText(set->id * 100 + n));
                auto entry = std::make_shared<TLevelData>();
                entry->url = fromUtf8(file.string());
                set->levels.push_back(entry);
            }
            levelManager->zestawyQuest.push_back(set);
        }
    }
    ~ProfileWorld()
    {
        profilesDir = oldDir_;
        profilesListPath = oldList_;
        levelManager = oldManager_;
        mainGame = oldGame_;
        tileBacksCatalog = oldBacks_;
    }
    ProfileWorld(const ProfileWorld&) = delete;
    ProfileWorld& operator=(const ProfileWorld&) = delete;

    fs::path profiles() const { return tmp.path() / "Profiles"; }
    fs::path folderOf(const std::string& name) const { return profiles() / toUtf8(profileIdOf(fromUtf8(name))); }

    TempDir tmp;

private:
    String oldDir_, oldList_;
    std::shared_ptr<TLevelManager> oldManager_;
    std::shared_ptr<TMainGame> oldGame_;
    std::vector<TileBackPtr> oldBacks_;
};

// The clock of a board, which names its level; -1 for none.
inline int levelClock(const std::shared_ptr<TLevel>& level)
{
    return level ? level->czas : -1;
}

} // namespace profile_test
