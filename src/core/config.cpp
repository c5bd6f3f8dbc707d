/*
 * Turns brace-grouped text into a tree of shared groups and entries, reads and edits it by path,
 * and writes it back as text. Loading stores the text in _txt, has checkTxt compare the brace
 * counts and only then lets readAll build a new root for _grupa, with readEntry parsing the entry
 * lines. Path calls split on "::", walk groups for all parts but the last and use the last as the
 * entry name; setters create what is missing, getters do not. toTxt and readEntry depend on the
 * same spacing, so a change to one needs the other.
 */
#include "core/config.h"

#include "core/strings.h"
#include "platform/platform.h"

#include <algorithm>
#include <optional>

namespace {

// Both sides upper-cased, compared character by character.
bool sameName(StringView a, StringView b)
{
    return equalsNoCase(a, b);
}

// Integral numbers are written as integers; anything else as the text it is held as.
String numberText(const String& v)
{
    const int i = toInt(v);
    // The integer is compared with the float the text stands for: "2.5" differs from 2, so its
    // text is kept and no fraction is lost.
    if (static_cast<float>(i) == toFloat(v))
        return toStr(i);
    return v;
}

} // namespace

// ---------------------------------------------------------------- TKDFEntry

String TKDFEntry::toTxt() const
{
    // The one space after "=" and after each comma is part of the format: readEntry drops it
    // together with the opening quote when it reads a string back.
    String s = _id + u" = ";
    for (size_t i = 0; i < _value.size(); ++i) {
        if (i > 0)
            s += u", ";
        if (_type == ENTRY_TYPE_NUMBER)
            s += numberText(_value[i]);
        else
            s += u"\"" + _value[i] + u"\"";
    }
    return s;
}

void TKDFEntry::setValue(const String& value, int index)
{
    if (index < 0)
        return;
    const auto slot = static_cast<size_t>(index);
    // Index 2 on an entry with one value makes three slots, the middle one "". A lower index never
    // shortens the array.
    if (_value.size() < slot + 1)
        _value.resize(slot + 1);
    _value[slot] = value;
}

std::vector<String> TKDFEntry::createArray(int n)
{
    return std::vector<String>(static_cast<size_t>(n > 0 ? n : 0));
}

// ---------------------------------------------------------------- TKDFGroup

TKDFGroup::~TKDFGroup()
{
    // Children move to a local list before their owner dies, so the destructor of each group
    // released below finds no children left and the call depth stays flat.
    std::vector<std::shared_ptr<TKDFGroup>> pending = std::move(_listaGrup);
    while (!pending.empty()) {
        auto g = std::move(pending.back());
        pending.pop_back();
        // Only the last owner may take a group apart. One still held elsewhere loses just this
        // reference and keeps its subgroups.
        if (g.use_count() == 1) {
            for (auto& sub : g->_listaGrup)
                pending.push_back(std::move(sub));
            g->_listaGrup.clear();
        }
    }
}

String TKDFGroup::save(const String& indent) const
{
    String s;
    const bool named = !_id.empty();
    if (named)
        s += indent + _id + u" {\n";
    // A group without entries gets a blank line in their place, even when subgroups follow.
    if (_listaWpisow.empty())
        s += u"\n";
    // Entries must come before subgroups. After a subgroup the reader's line buffer still holds
    // the group's name, which would become part of the name of an entry that followed.
    for (const auto& e : _listaWpisow)
        s += indent + u"\t" + e->toTxt() + u"\n";
    for (const auto& g : _listaGrup)
        s += g->save(indent + u"\t");
    if (named)
        s += indent + u"}\n\n";
    return s;
}

void TKDFGroup::showGroup(const String& indent) const
{
    plat::printLine(indent + _id + u"{");
    if (_listaWpisow.empty())
        plat::printLine(u"");
    for (const auto& e : _listaWpisow)
        plat::printLine(indent + u"\t" + e->toTxt());
    for (const auto& g : _listaGrup)
        g->showGroup(indent + u"\t");
    plat::printLine(indent + u"}");
}

std::shared_ptr<TKDFGroup> TKDFGroup::getGroup(StringView name) const
{
    for (const auto& g : _listaGrup)
        if (sameName(g->_id, name))
            return g;
    return nullptr;
}

std::shared_ptr<TKDFEntry> TKDFGroup::getEntry(StringView name) const
{
    for (const auto& e : _listaWpisow)
        if (sameName(e->_id, name))
            return e;
    return nullptr;
}

void TKDFGroup::setStringEntry(const String& name, const String& value, int index)
{
    // An existing entry keeps its type here too, so text stored in a number entry is later written
    // without quotes.
    if (const auto e = getEntry(name))
        e->setValue(value, index);
    else
        _addEntry(name, value, index)->_type = ENTRY_TYPE_STRING;
}

void TKDFGroup::setFloatEntry(const String& name, float value, int index)
{
    const String text = plat::floatText(value);
    if (const auto e = getEntry(name))
        e->setValue(text, index);
    else
        _addEntry(name, text, index)->_type = ENTRY_TYPE_NUMBER;
}

// Appends without looking for the name, so callers try getEntry first; a duplicate would stay
// hidden behind the earlier entry. The result is the stored object itself, which lets the setters
// fix its type afterwards. A negative index adds an entry with no values.
std::shared_ptr<TKDFEntry> TKDFGroup::_addEntry(const String& name, const String& value, int index)
{
    auto e = std::make_shared<TKDFEntry>();
    e->_id = name;
    e->setValue(value, index);
    _listaWpisow.push_back(e);
    return e;
}

// ---------------------------------------------------------------- TKDFFile

bool TKDFFile::save(const String& path)
{
    String text;
    // Only the subgroups are visited: an entry set with a one-part path lives in the root itself
    // and does not reach the file.
    for (const auto& g : _grupa->_listaGrup)
        text += g->save(u"");
    if (plat::saveText(text, path))
        return true;
    errorMsg(u"Nie mozna zapisac pliku : " + path);
    return false;
}

void TKDFFile::Load(const String& path)
{
    _path = path;
    _realPath = plat::realPath(path);
    if (plat::fileType(_path) == 0) {
        errorMsg(u"Nie znaleziono pliku : " + _path);
        return;
    }
    loadFromText(plat::loadText(_path));
}

void TKDFFile::loadFromText(const String& text)
{
    _txt = text;
    // When the counts differ the former tree stays in place, although _txt already holds the new
    // text.
    if (checkTxt() == 1)
        _grupa = readAll(_txt, u"MAINGROUP");
}

// Returns 1 when as many braces open as close outside quotes, else 0 after a message. It compares
// totals, not order, so "} {" passes. A quote stays open across line ends until the next quote
// character.
int TKDFFile::checkGroups()
{
    int opened = 0;
    int closed = 0;
    bool quoted = false;
    for (const char16_t c : _txt) {
        if (quoted) {
            if (c == u'"')
                quoted = false;
        } else if (c == u'{') {
            ++opened;
        } else if (c == u'}') {
            ++closed;
        } else if (c == u'"') {
            quoted = true;
        }
    }
    if (opened == closed)
        return 1;
    errorMsg(u"Blad nawiasow klamrowych! \"{\" - " + toStr(opened) + u" \"}\" - " + toStr(closed));
    return 0;
}

int TKDFFile::checkTxt()
{
    // readAll hands each group body down one character short, so a file ending in "}" would lose
    // that brace from the body and leave its group unclosed. The added newline is what gets cut
    // off instead.
    if (!_txt.empty() && _txt.back() == u'}')
        _txt += u"\n";
    return checkGroups();
}

// Walks the text character by character. An opening brace pushes a frame for the body, a closing
// brace or the end of the text pops it and hands the group to its parent. The frames hold views,
// so the text must stay unchanged until this returns.
std::shared_ptr<TKDFGroup> TKDFFile::readAll(StringView text, const String& name)
{
    // One frame per open group; an explicit stack keeps deeply nested (or
    // hostile) files off the call stack.
    struct Frame {
        StringView text;
        size_t i = 0;
        String nameBuf;
        String lineBuf;
        bool equals = false;
        std::shared_ptr<TKDFGroup> group;
    };
    std::vector<Frame> stack;
    auto open = [&stack](StringView body, const String& id) {
        Frame f;
        f.text = body;
        f.group = std::make_shared<TKDFGroup>();
        f.group->_id = id;
        stack.push_back(std::move(f));
    };
    open(text, name);

    // A well-formed text is walked once. Braces the brace check cannot see
    // (inside quotes) leave groups unclosed, and every unclosed group makes its
    // parent walk its text again, so such a text would take exponential time.
    const size_t budget = 64 * text.size() + 4096;
    size_t steps = 0;
    while (true) {
        if (++steps > budget) {
            errorMsg(u"Blad nawiasow klamrowych! Zbyt wiele niezamknietych grup");
            auto empty = std::make_shared<TKDFGroup>();
            empty->_id = name;
            return empty;
        }
        // Taken anew on every pass, because open can reallocate the stack and leave an earlier
        // reference dangling.
        Frame& f = stack.back();
        bool finished = f.i >= f.text.size();
        if (!finished) {
            const char16_t c = f.text[f.i];
            if (c == u'{') {
                // The body handed down stops one short of this text's end.
                const size_t from = f.i + 1;
                // For "a {x}" plus a newline, 6 characters in all, from is 3 and len is 6 - 3 - 1
                // = 2, so the child sees "x}" with its own closing brace.
                const size_t len = f.text.size() > from ? f.text.size() - from - 1 : 0;
                // The parent's i stays on the "{" while the child is read; the step back to the
                // parent counts from there.
                open(f.text.substr(from, len), trim(f.nameBuf));
                continue;
            }
            if (c == u'}') {
                f.group->_pos = static_cast<int>(f.i + 1);
                finished = true;
            } else if (c == u'\n') {
                // An entry is taken only at its line end; one still in the buffer at a closing
                // brace or the end of the text is dropped. A line without "=" stays in the
                // buffers, which lets a group's name stand on the line above its brace.
                if (f.equals) {
                    f.group->_listaWpisow.push_back(readEntry(trim(f.lineBuf)));
                    f.nameBuf.clear();
                    f.lineBuf.clear();
                    f.equals = false;
                }
            } else {
                f.nameBuf.push_back(c);
                f.lineBuf.push_back(c);
                if (c == u'=')
                    f.equals = true;
            }
        }
        if (!finished) {
            ++f.i;
            continue;
        }
        auto done = std::move(f.group);
        stack.pop_back();
        if (stack.empty())
            return done;
        // Back in the parent: skip to the subgroup's closing brace (or just past
        // its "{" when it never closed), keep the line buffer as it is.
        Frame& parent = stack.back();
        // Goes on with "a {x}": the child's _pos is 2, so i moves from 2 to 4, the closing brace,
        // and the increment below steps past it. _pos has to be read before done is moved away.
        parent.i += static_cast<size_t>(done->_pos);
        parent.group->_listaGrup.push_back(std::move(done));
        parent.nameBuf.clear();
        ++parent.i;
    }
}

String TKDFFile::myTrim(StringView s) const
{
    String t = trim(s);
    for (auto& c : t)
        if (c == u'*')
            c = u'0';
    return t;
}

std::shared_ptr<TKDFEntry> TKDFFile::readEntry(StringView line) const
{
    const auto halves = splitString(line, u"=");
    const String namePart = halves.empty() ? String() : halves[0];
    const String valueText = halves.size() > 1 ? halves[1] : String();

    auto e = std::make_shared<TKDFEntry>();
    e->_id = trim(namePart);
    const String trimmed = trim(valueText);
    // The first character alone decides the type of the whole entry: a digit or a minus sign makes
    // all its values numbers.
    const bool number = !trimmed.empty() && ((trimmed[0] >= u'0' && trimmed[0] <= u'9') || trimmed[0] == u'-');
    e->_type = number ? ENTRY_TYPE_NUMBER : ENTRY_TYPE_STRING;

    e->_value = splitQuoted(valueText, u",");
    // Keeps at least one slot, so an entry with nothing after "=" still has a value at index 0.
    if (e->_value.empty())
        e->_value.emplace_back();
    if (!number)
        for (auto& v : e->_value)
            v = v.size() > 3 ? v.substr(2, v.size() - 3) : String();
    return e;
}

std::shared_ptr<TKDFGroup> TKDFFile::getGroupSet(const std::vector<String>& parts)
{
    auto g = _grupa;
    // For "a::b::x" this walks a and b and leaves x to the caller. Writing i + 1 < size, not i <
    // size - 1, keeps an empty list from wrapping around.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        auto sub = g->getGroup(parts[i]);
        if (!sub) {
            sub = std::make_shared<TKDFGroup>();
            sub->_id = parts[i];
            g->_listaGrup.push_back(sub);
        }
        g = sub;
    }
    return g;
}

void TKDFFile::setString(StringView path, const String& value, int index)
{
    const auto parts = splitString(path, u"::");
    if (parts.empty())
        return;
    getGroupSet(parts)->setStringEntry(parts.back(), value, index);
}

void TKDFFile::setFloat(StringView path, float value, int index)
{
    const auto parts = splitString(path, u"::");
    if (parts.empty())
        return;
    getGroupSet(parts)->setFloatEntry(parts.back(), value, index);
}

String TKDFFile::getString(StringView path, int index) const
{
    const auto parts = splitString(path, u"::");
    if (parts.empty() || index < 0)
        return String();
    const auto g = getGroup(parts);
    if (!g)
        return String();
    const auto e = g->getEntry(parts.back());
    // The index is known not to be negative here, so the cast cannot turn it into a huge position.
    if (!e || static_cast<size_t>(index) >= e->_value.size())
        return String();
    return e->_value[static_cast<size_t>(index)];
}

float TKDFFile::getFloat(StringView path, int index, int dump) const
{
    if (dump != 0) {
        const auto parts = splitString(path, u"::");
        if (const auto g = parts.empty() ? nullptr : getGroup(parts))
            g->showGroup(u"");
    }
    return toFloat(getString(path, index));
}

std::shared_ptr<TKDFGroup> TKDFFile::getGroup(const std::vector<String>& parts) const
{
    auto g = _grupa;
    for (size_t i = 0; g && i + 1 < parts.size(); ++i)
        g = g->getGroup(parts[i]);
    return g;
}

void TKDFFile::printAll() const
{
    _grupa->showGroup(u"");
}

namespace {

// k when name is prefix + k with k in first..last; nothing otherwise.
std::optional<int> recordNumberOf(StringView name, StringView prefix, int first, int last)
{
    if (name.size() <= prefix.size() || !equalsNoCase(name.substr(0, prefix.size()), prefix))
        return std::nullopt;
    const StringView digits = name.substr(prefix.size());
    // At most ten digits get through, so k cannot overflow a long long and the range test below
    // runs before it is narrowed to int. With prefix "music", "music12" gives 12, while "music012"
    // is refused for its leading zero.
    if (digits.size() > 10 || (digits.size() > 1 && digits[0] == u'0'))
        return std::nullopt;
    long long k = 0;
    for (const char16_t c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        k = k * 10 + (c - u'0');
    }
    if (k < first || k > last)
        return std::nullopt;
    return static_cast<int>(k);
}

} // namespace

std::vector<int> TKDFFile::recordNumbers(StringView groupPath, StringView prefix, int first, int last) const
{
    std::vector<int> numbers;
    auto parts = groupPath.empty() ? std::vector<String>() : splitString(groupPath, u"::");
    // "a::b" becomes a, b and the placeholder, so getGroup stops at b. For the root the
    // placeholder is the only part and nothing is walked.
    parts.emplace_back(); // the entry part, which getGroup does not walk
    const auto group = getGroup(parts);
    if (!group)
        return numbers;
    for (const auto& e : group->_listaWpisow)
        if (const auto k = recordNumberOf(e->_id, prefix, first, last))
            numbers.push_back(*k);
    for (const auto& g : group->_listaGrup)
        if (const auto k = recordNumberOf(g->_id, prefix, first, last))
            numbers.push_back(*k);
    std::sort(numbers.begin(), numbers.end());
    // An entry and a subgroup may carry the same number, or a name may occur twice; each number is
    // reported once. unique drops only neighbours, hence the sort first.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

void TKDFFile::errorMsg(StringView text) const
{
    plat::printLine(u"Napotkano problem : " + String(text));
}

std::shared_ptr<TKDFFile> loadConfigFile(const String& path)
{
    // A failed Load still yields a usable object: lookups then meet an empty root and read as ""
    // or 0.
    auto f = std::make_shared<TKDFFile>();
    f->Load(path);
    return f;
}

std::shared_ptr<TKDFFile> createConfigFile()
{
    return std::make_shared<TKDFFile>();
}
