// A player's game state: quest position, the board in progress, stars, score,
// mode, the decorations on the tree and the tutorial's done flags. A profile
// lives in the folder profilesDir + its ID, which holds "profile.dat" and, while
// a board is kept, "questLevel.lvl". The ID holds only digits and "-", so no
// name can reach outside the profiles folder.
#pragma once

#include "core/profile_progress.h"
#include "platform/ustring.h"

#include <list>
#include <memory>
#include <vector>

class TKDFFile;
class TLevel;
class TZestaw;

// An entry of the profile list.
class TProfileData {
public:
    String name;
    String url; // profilesDir + ID + "/profile.dat"

    virtual ~TProfileData() = default;

    String getMyID() const;
    // The ID of the folder url lies in; the name's ID when url names no
    // profile folder. The two differ only for a list entry whose stored ID is
    // not its name's: the entry keeps the folder its data was read from.
    String folderId() const;
};

using ProfileDataPtr = std::shared_ptr<TProfileData>;

// The progress fields the lower floors use come from TProfileProgress.
class TProfile : public TProfileData, public TProfileProgress {
public:
    std::shared_ptr<TLevel> questLevel; // null while the profile keeps no board
    std::shared_ptr<TLevel> freePlayLevel;
    int nrZestawuQuest = 0; // set id, from 1
    std::shared_ptr<TZestaw> zestawQuest;
    int nrLeveluFree = 0;
    int nrZestawuFree = 0;
    int nrFolderuFree = 0;
    std::shared_ptr<TZestaw> zestawFree;
    // Per-kind lists; nothing fills or saves them.
    ElementList bombki, ozdobki, lancuchy, lampki, prezenty, dekoracje;

    void _saveStandardData(TKDFFile& file) const;
    void _saveStats(TKDFFile& file) const;
    // Writes the board beside the profile file first, when one is kept.
    void _saveLevel(TKDFFile& file) const;
    void _saveTree(TKDFFile& file) const;
    void _saveTutorial(TKDFFile& file) const;
    // Writes "profile.dat" (and the board) to url; false when it could not be written.
    bool save() const;
    int canResumeQuest() const { return questLevel ? 1 : 0; }
    // True once the quest holds something a new quest would wipe: a position
    // past the first level, a score, a tree, or stars other than the start's.
    bool hasQuestProgress() const;
    // Set 1, level 1, 10 stars, score 0, an empty tree and no board.
    void QUEST_startNew();
    // The next level; after the last set the quest starts again.
    void QUEST_nextLevel();
    // A won level: its reward and the move to the next level in one step, so
    // that no save holds the stars without the move (the level would pay again).
    void QUEST_levelWon(int earnedStars, int levelScore);
    // The current set and a fresh board of the current level (null when the
    // position names no playable level).
    void QUEST_getLevelAndZestaw();

    // The folder part of url.
    String folder() const;
};

using ProfilePtr = std::shared_ptr<TProfile>;

// The ID of a name: for each UTF-16 unit of the upper-cased name its decimal
// code followed by "-" ("Ann" gives "65-78-78-").
String profileIdOf(const String& name);
String profileIdOf(const TProfileData& profile);
// True for a non-empty text made only of digits and "-", the only form an ID can take.
bool isProfileId(const String& id);
// An entry whose url lies in profilesDir + id; the folder is created when missing.
// An id that is not of the ID form is replaced by the ID of the name.
ProfileDataPtr createProfileData(const String& name, const String& id);
ProfileDataPtr profileDataOf(const TProfileData& profile);
// The profile the entry points to; an entry of null reads an empty profile.
// Never null, whatever the files hold.
ProfilePtr loadProfile(const ProfileDataPtr& entry);

void loadProfileName(const TKDFFile& file, TProfile& profile);
void loadProfileHints(const TKDFFile& file, TProfile& profile);
void loadProfileStats(const TKDFFile& file, TProfile& profile);
void loadProfileProgress(const TKDFFile& file, TProfile& profile);
void loadProfileTree(const TKDFFile& file, TProfile& profile);

// Keeps an existing file that cannot be read as path + ".bad", so that the
// next save does not destroy what may still be rescued by hand.
void keepUnreadableFile(const String& path);
