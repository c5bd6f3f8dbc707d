// The configuration format of every data and save file: named groups in braces,
// nested to any depth, holding lines "name = value, value". Values are addressed
// by "group::group::entry" plus an index; names match without regard to case
// (the first match wins) and a missing value reads as "" or 0.
#pragma once

#include "platform/ustring.h"

#include <memory>
#include <vector>

constexpr int ENTRY_TYPE_STRING = 0;
constexpr int ENTRY_TYPE_NUMBER = 1;

class TKDFEntry {
public:
    String _id;
    std::vector<String> _value; // numbers are held as their text
    int _type = ENTRY_TYPE_STRING;

    // name = "v", "w" for strings; numbers as integers when integral.
    String toTxt() const;
    // Grows the array with "" slots when it is shorter than index + 1.
    void setValue(const String& value, int index);
    static std::vector<String> createArray(int n);
};

class TKDFGroup {
public:
    String _id;
    int _pos = 0; // reader's cursor: just past this group's "}" (0 while unclosed)
    std::vector<std::shared_ptr<TKDFGroup>> _listaGrup;  // file order
    std::vector<std::shared_ptr<TKDFEntry>> _listaWpisow; // file order

    TKDFGroup() = default;
    TKDFGroup(const TKDFGroup&) = default;
    TKDFGroup& operator=(const TKDFGroup&) = default;
    // Releases nested groups without recursion, so a hostile file nested
    // thousands deep cannot exhaust the stack.
    ~TKDFGroup();

    // The group's text at that indent; an unnamed group has no header or closing line.
    String save(const String& indent) const;
    // Debug dump to standard output.
    void showGroup(const String& indent) const;
    // First subgroup / entry whose name matches without regard to case; null when none.
    std::shared_ptr<TKDFGroup> getGroup(StringView name) const;
    std::shared_ptr<TKDFEntry> getEntry(StringView name) const;
    void setStringEntry(const String& name, const String& value, int index = 0);
    // An existing entry keeps its type.
    void setFloatEntry(const String& name, float value, int index = 0);
    std::shared_ptr<TKDFEntry> _addEntry(const String& name, const String& value, int index);
};

class TKDFFile {
public:
    std::shared_ptr<TKDFGroup> _grupa = std::make_shared<TKDFGroup>(); // the root, never written
    String _path;
    String _realPath;
    String _txt;

    // Writes the root's subgroups (Latin-1, or FF FE UTF-16LE above code 255);
    // the previous file survives a failed save. False (and a diagnostic line) on failure.
    bool save(const String& path);
    // Reads a file; a missing or malformed one leaves the root empty, with a diagnostic line.
    void Load(const String& path);
    // Parses text as Load does after reading the file (the root is named "MAINGROUP").
    void loadFromText(const String& text);
    int checkGroups();
    int checkTxt();
    std::shared_ptr<TKDFGroup> readAll(StringView text, const String& name);
    String myTrim(StringView s) const;
    std::shared_ptr<TKDFEntry> readEntry(StringView line) const;
    // Walks all parts but the last from the root, creating missing groups.
    std::shared_ptr<TKDFGroup> getGroupSet(const std::vector<String>& parts);
    void setString(StringView path, const String& value, int index = 0);
    void setFloat(StringView path, float value, int index = 0);
    // "" when the group, the entry or the index is missing.
    String getString(StringView path, int index = 0) const;
    // 0 when missing; a non-zero dump first prints the entry's group.
    float getFloat(StringView path, int index = 0, int dump = 0) const;
    // Walks all parts but the last from the root; null as soon as one is missing.
    std::shared_ptr<TKDFGroup> getGroup(const std::vector<String>& parts) const;
    void printAll() const;
    // The numbers k, ascending, with first <= k <= last, for which the group at
    // groupPath ("a::b"; "" for the root) holds an entry or a subgroup named
    // prefix + k (k in decimal without leading zeros, any case). Numbered
    // records are read by walking these: a count in a damaged file may be huge.
    std::vector<int> recordNumbers(StringView groupPath, StringView prefix, int first, int last) const;
    // Prints "Napotkano problem : " + text as one line.
    void errorMsg(StringView text) const;
};

// A file object on which Load has run; never null.
std::shared_ptr<TKDFFile> loadConfigFile(const String& path);
// A new empty file object, filled with setString/setFloat and written with save.
std::shared_ptr<TKDFFile> createConfigFile();
