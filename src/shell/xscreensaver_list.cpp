#include "shell/xscreensaver_list.h"

#include "platform/files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace xscreensaver {
namespace {

constexpr const char* kSystemDefaults = "/etc/X11/app-defaults/XScreenSaver";
constexpr std::size_t kMaxFileBytes = 4 << 20;

bool blank(char c) { return c == ' ' || c == '\t'; }

bool allBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), blank); }

std::string_view trim(std::string_view text) {
    while (!text.empty() && (blank(text.front()) || text.front() == '\r')) text.remove_prefix(1);
    while (!text.empty() && (blank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// One line of the file: [begin, end) without its line ending; `next` starts
// the following line. `continued`: it ends in a "\" joining the next line
// (an odd number of backslashes: "\\" is an escaped one).
struct Line {
    std::size_t begin = 0, end = 0, next = 0;
    bool continued = false;
    std::size_t contentEnd() const { return continued ? end - 1 : end; }
};

// The lines cover the file without gaps, so any offset can be matched to its line. A newline at
// the very end adds no empty line after it.
std::vector<Line> splitLines(std::string_view file) {
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < file.size()) {
        Line line;
        line.begin = at;
        std::size_t newline = file.find('\n', at);
        line.next = newline == std::string_view::npos ? file.size() : newline + 1;
        line.end = newline == std::string_view::npos ? file.size() : newline;
        // The CR must go before the backslashes are counted; otherwise a line ending in backslash
        // CR LF would not count as continued, and findResource could not refuse it.
        if (line.end > line.begin && file[line.end - 1] == '\r') --line.end;
        std::size_t slashes = 0;
        while (slashes < line.end - line.begin && file[line.end - 1 - slashes] == '\\') ++slashes;
        line.continued = slashes % 2 == 1;
        lines.push_back(line);
        at = line.next;
    }
    return lines;
}

// The resource's name as the daemon and the app-defaults file spell it.
bool namesPrograms(std::string_view name) {
    // At most one prefix comes off: "*programs" matches, "*XScreenSaver.programs" does not.
    name = trim(name);
    for (std::string_view prefix : {"*", "XScreenSaver.", "XScreenSaver*", "xscreensaver.", "xscreensaver*"})
        if (name.substr(0, prefix.size()) == prefix) {
            name.remove_prefix(prefix.size());
            break;
        }
    return name == "programs";
}

struct Entry {
    std::size_t first = 0, last = 0;  // file offsets of its first and past its last non-blank byte
    std::size_t end = 0;              // past its "\n" separator; `last` when it has none
    bool separated = false;
};

// The programs resource: its lines (the first holds the name), the offset of
// its value, and its entries.
struct Resource {
    std::vector<Line> lines;
    std::vector<Entry> entries;
};

// The resource's value with its continuations taken out, each byte beside
// its offset in the file.
struct Value {
    std::string bytes;
    std::vector<std::size_t> offsets;
};

Value valueOf(std::string_view file, const std::vector<Line>& lines, std::size_t valueStart) {
    Value value;
    for (const Line& line : lines)
        for (std::size_t at = std::max(line.begin, valueStart); at < line.contentEnd(); ++at) {
            value.bytes += file[at];
            value.offsets.push_back(at);
        }
    return value;
}

// The value's entries, each ended by "\n" (but perhaps the last); an escaped
// byte is part of its entry.
std::vector<Entry> entriesOf(const Value& value) {
    const std::string& bytes = value.bytes;
    const std::vector<std::size_t>& offsets = value.offsets;
    std::vector<Entry> entries;
    auto addEntry = [&](std::size_t from, std::size_t to, std::size_t separatorEnd) {
        while (from < to && blank(bytes[from])) ++from;
        while (to > from && blank(bytes[to - 1])) --to;
        if (from == to) return;
        Entry entry{offsets[from], offsets[to - 1] + 1, offsets[to - 1] + 1, separatorEnd != to};
        if (entry.separated) entry.end = offsets[separatorEnd - 1] + 1;
        entries.push_back(entry);
    };
    std::size_t from = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] != '\\' || at + 1 == bytes.size()) continue;
        if (bytes[at + 1] == 'n') {
            addEntry(from, at, at + 2);
            from = at + 2;
        }
        ++at;  // an escaped byte is part of the entry
    }
    addEntry(from, bytes.size(), bytes.size());
    return entries;
}

std::optional<Resource> findResource(std::string_view file, std::string& why) {
    const std::vector<Line> lines = splitLines(file);
    std::optional<Resource> found;
    std::size_t valueStart = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        std::size_t start = i;
        while (i < lines.size() && lines[i].continued) ++i;
        if (i == lines.size()) {
            why = "a line continues past the end of the file";
            return std::nullopt;
        }
        std::string_view text = trim(file.substr(line.begin, line.end - line.begin));
        if (text.empty() || text[0] == '#' || text[0] == '!') continue;
        std::size_t colon = file.substr(line.begin, line.end - line.begin).find(':');
        if (colon == std::string_view::npos || !namesPrograms(file.substr(line.begin, colon))) continue;
        if (found) {
            why = "it names the programs resource twice";
            return std::nullopt;
        }
        found.emplace();
        found->lines.assign(lines.begin() + start, lines.begin() + i + 1);
        // The daemon takes "\" + CR LF for no continuation: the list would end at its first line.
        for (const Line& l : found->lines)
            if (l.continued && file.substr(l.end, 2) == "\r\n") {
                why = "its lines end in CR LF, which XScreenSaver does not read as one list";
                return std::nullopt;
            }
        valueStart = line.begin + colon + 1;
    }
    if (!found) {
        why = "it has no programs resource";
        return std::nullopt;
    }
    found->entries = entriesOf(valueOf(file, found->lines, valueStart));
    return found;
}

// Byte insertions and removals, applied from the end so offsets hold.
std::string withEntryRemoved(std::string_view file, const Resource& resource, const Entry& entry) {
    std::size_t from = entry.first, to = entry.end;
    auto lineOf = [&](std::size_t offset) {
        for (std::size_t i = 0; i < resource.lines.size(); ++i)
            if (offset < resource.lines[i].next || i + 1 == resource.lines.size()) return i;
        return resource.lines.size() - 1;
    };
    const std::size_t firstLine = lineOf(from), lastLine = lineOf(to - 1);
    const Line& head = resource.lines[firstLine];
    const Line& tail = resource.lines[lastLine];
    // True when only blanks share the entry's lines. The resource's first line never passes, as
    // its name and colon come before any entry.
    const bool ownLines = allBlank(file.substr(head.begin, from - head.begin)) &&
                          allBlank(file.substr(to, tail.contentEnd() - to));
    std::string text(file);
    if (!ownLines) return text.erase(from, to - from);
    // Whole lines go, with their newline; the line before still continues and now joins the one
    // after.
    if (tail.continued) return text.erase(head.begin, tail.next - head.begin);
    // The list's last line: the line before it stops continuing instead.
    const Line& before = resource.lines[firstLine - 1];
    // The name's line is ruled out above, so a line before exists. The cut starts at that line's
    // backslash and stops short of the last line's newline, which now ends the list. Were the
    // backslash left, the list would take in whatever line follows it.
    return text.erase(before.contentEnd(), tail.end - before.contentEnd());
}

bool anyTarvo(std::string_view file, const Resource& resource) {
    for (const Entry& entry : resource.entries)
        if (runsTarvo(file.substr(entry.first, entry.last - entry.first))) return true;
    return false;
}

// Tarvo's entry as the daemon lays entries out (visual, command at column 32,
// "\n" at column 76) when the file's entries are in columns, else plainly.
std::string tarvoEntry(bool columns) {
    if (!columns) return "  GL: tarvo --root \\n";
    std::string line = "  GL: ";
    const std::string command = "tarvo --root";
    std::size_t column = line.size();
    // Counts columns with tab stops every 8. The visual part is 6 wide, so four tabs reach 32; the
    // command's 12 characters make 44, four more tabs reach 72, and the four blanks at the end put
    // the separator at 76.
    auto tabTo = [&](std::size_t stop) {
        while (column < stop) {
            line += '\t';
            column = (column / 8 + 1) * 8;
        }
    };
    tabTo(32);
    line += command;
    column += command.size();
    tabTo(72);
    return line + "    \\n";
}

ListEdit refused(std::string why) {
    ListEdit edit;
    edit.why = std::move(why);
    return edit;
}

// The edit `change` makes of the file's programs resource; refused, saying
// why, when the file has none that can be edited.
template <typename Change>
ListEdit withResource(std::string_view file, Change change) {
    std::string why;
    std::optional<Resource> resource = findResource(file, why);
    return resource ? change(file, std::move(*resource)) : refused(why);
}

// Tarvo's entry after the list's last, unless one is there already.
ListEdit addedTo(std::string_view file, const Resource& resource) {
    ListEdit edit;
    if (anyTarvo(file, resource)) {
        edit.outcome = Outcome::AlreadyThere;
        return edit;
    }
    const Line& first = resource.lines.front();
    const Line& last = resource.lines.back();
    bool columns = false;
    std::string text(file);
    // From the end backwards, so that the offsets found above still hold.
    if (last.begin != first.begin && allBlank(file.substr(last.begin, last.end - last.begin))) {
        // The daemon's way: every entry continues, a blank line ends the list.
        if (!resource.entries.empty()) {
            const Entry& previous = resource.entries.back();
            const Line* line = &first;
            for (const Line& l : resource.lines)
                if (l.begin <= previous.first) line = &l;
            columns = file.substr(line->begin, line->end - line->begin).find('\t') != std::string_view::npos;
        }
        text.insert(last.begin, tarvoEntry(columns) + "\\\n");
    } else {
        // The app-defaults' way: the last entry's line ends the list.
        columns = !resource.entries.empty() && file.substr(last.begin, last.end - last.begin).find('\t') != std::string_view::npos;
        text.insert(last.end, "\\\n" + tarvoEntry(columns));
    }
    if (!resource.entries.empty() && !resource.entries.back().separated)
        text.insert(resource.entries.back().last, "\\n");
    edit.outcome = Outcome::Added;
    edit.text = std::move(text);
    return edit;
}

// Every entry that runs Tarvo taken out.
ListEdit removedFrom(std::string_view file, Resource found) {
    std::optional<Resource> resource = std::move(found);
    ListEdit edit;
    edit.outcome = Outcome::NotThere;
    std::string text(file);
    std::string why;
    // One at a time, each found again in the text the last removal left.
    for (std::size_t rounds = resource->entries.size(); rounds > 0 && resource; --rounds) {
        auto tarvo = std::find_if(resource->entries.begin(), resource->entries.end(), [&](const Entry& entry) {
            return runsTarvo(std::string_view(text).substr(entry.first, entry.last - entry.first));
        });
        if (tarvo == resource->entries.end()) break;
        text = withEntryRemoved(text, *resource, *tarvo);
        edit.outcome = Outcome::Removed;
        resource = findResource(text, why);
    }
    if (!resource) return refused(why);
    if (edit.outcome == Outcome::Removed) edit.text = std::move(text);
    return edit;
}

}  // namespace

// Judges by the command's file name, so an entry switched off with "-" counts too. "- GL:
// /usr/bin/tarvo --root" loses the dash, the visual name, the argument and the folder, and
// matches; "/opt/tarvo/run" does not.
bool runsTarvo(std::string_view entry) {
    entry = trim(entry);
    if (!entry.empty() && entry.front() == '-') entry = trim(entry.substr(1));
    // A visual name ("GL:", "default:") comes before the command, without blanks.
    std::size_t word = 0;
    while (word < entry.size() && !blank(entry[word]) && entry[word] != ':') ++word;
    if (word < entry.size() && entry[word] == ':') entry = trim(entry.substr(word + 1));
    std::string_view program = entry.substr(0, std::min(entry.size(), entry.find_first_of(" \t")));
    std::size_t slash = program.rfind('/');
    if (slash != std::string_view::npos) program.remove_prefix(slash + 1);
    return program == "tarvo";
}

bool programEntries(std::string_view file, std::vector<std::string>& entries, std::string& why) {
    std::optional<Resource> resource = findResource(file, why);
    if (!resource) return false;
    entries.clear();
    for (const Entry& entry : resource->entries) entries.emplace_back(file.substr(entry.first, entry.last - entry.first));
    return true;
}

ListEdit addTarvo(std::string_view file) { return withResource(file, addedTo); }

ListEdit removeTarvo(std::string_view file) { return withResource(file, removedFrom); }

// Takes only the programs value from the system's list, puts it under a new header and name, and
// lets addTarvo edit the result. If that list already has Tarvo, the edit comes back as
// AlreadyThere, without text.
ListEdit newUserFile(std::string_view appDefaults) {
    std::string why;
    std::optional<Resource> resource = findResource(appDefaults, why);
    if (!resource) return refused("the system's list: " + why);
    const Line& first = resource->lines.front();
    const std::size_t colon = appDefaults.find(':', first.begin);
    std::string file =
        "# XScreenSaver Preferences File\n"
        "# Made by tarvo --add-to-xscreensaver: the system's list of hacks and Tarvo.\n"
        "# XScreenSaver writes this file in full when its settings change.\n"
        "\n"
        "programs:";
    // Raw bytes from past the colon to the end of the last line, so the line joins and tabs are
    // still there for addTarvo to go by.
    file += appDefaults.substr(colon + 1, resource->lines.back().end - colon - 1);
    file += "\n\n";
    return addTarvo(file);
}

namespace {
std::string userFile() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + "/.xscreensaver" : std::string();
}

std::optional<std::string> readText(const std::string& path, std::string& why) {
    bool cut = false;
    std::optional<std::string> text = platform::readFile(path, kMaxFileBytes, &cut);
    if (!text) why = "cannot read " + path;
    else if (cut) why = path + " is too big to be XScreenSaver's settings";
    // A file over the limit is given up although part of it was read: replace writes whole files,
    // so editing that part would lose the rest.
    return cut ? std::nullopt : text;
}

int fail(const std::string& why) {
    std::fprintf(stderr, "tarvo: %s\n", why.c_str());
    return 1;
}

int replace(const std::string& path, const ListEdit& edit, const std::string& done) {
    if (!platform::replaceFile(path, edit.text, /*durable*/ true)) return fail("cannot write " + path);
    std::printf("%s\n", done.c_str());
    return 0;
}

// An outcome of an edit, and what the user is told of it ("... in <file>").
struct Told {
    Outcome outcome;
    const char* words;
};

// The user's file edited: written when `changed` came of it, left as it is
// when `unchanged` did (nothing to do) or the edit was refused (saying why).
int editUserFile(const std::string& path, ListEdit (*edit)(std::string_view), Told changed, Told unchanged) {
    std::string why;
    std::optional<std::string> text = readText(path, why);
    if (!text) return fail(why + "; left as it is");
    const ListEdit result = edit(*text);
    if (result.outcome == changed.outcome) return replace(path, result, std::string(changed.words) + " in " + path);
    if (result.outcome != unchanged.outcome) return fail(path + ": " + result.why + "; left as it is");
    std::printf("%s in %s\n", unchanged.words, path.c_str());
    return 0;
}
}  // namespace

int addToXScreenSaver() {
    const std::string path = userFile();
    if (path.empty()) return fail("HOME is not set: no ~/.xscreensaver to add Tarvo to");
    std::string why;
    if (!platform::fileStatus(path).exists) {
        const char* named = std::getenv("TARVO_XSCREENSAVER_DEFAULTS");
        const std::string defaults = named && *named ? named : kSystemDefaults;
        std::optional<std::string> system = readText(defaults, why);
        if (!system) return fail(why + ": nothing written");
        ListEdit edit = newUserFile(*system);
        if (edit.outcome == Outcome::Refused) return fail(defaults + ": " + edit.why + "; nothing written");
        if (edit.outcome == Outcome::AlreadyThere) {
            std::printf("Tarvo is already in XScreenSaver's list (%s)\n", defaults.c_str());
            return 0;
        }
        return replace(path, edit, "Tarvo added to XScreenSaver's list: made " + path + " from " + defaults);
    }
    return editUserFile(path, addTarvo, {Outcome::Added, "Tarvo added to XScreenSaver's list"},
                        {Outcome::AlreadyThere, "Tarvo is already in XScreenSaver's list"});
}

int removeFromXScreenSaver() {
    const std::string path = userFile();
    if (path.empty()) return fail("HOME is not set: no ~/.xscreensaver to take Tarvo out of");
    if (!platform::fileStatus(path).exists) {
        std::printf("Tarvo is not in XScreenSaver's list: there is no %s\n", path.c_str());
        return 0;
    }
    return editUserFile(path, removeTarvo, {Outcome::Removed, "Tarvo removed from XScreenSaver's list"},
                        {Outcome::NotThere, "Tarvo is not in XScreenSaver's list"});
}

}  // namespace xscreensaver
