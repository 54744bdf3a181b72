// xscreensaver_list.h: Tarvo into XScreenSaver's list of hacks, and out again.
//
// XScreenSaver lists only the hacks of its `programs` resource: the user's
// ~/.xscreensaver once it exists, else the system's app-defaults file. The
// resource spans lines joined by "\" + newline; its entries are separated by
// "\n" escapes, each "[-][visual:] command" ("-": disabled).
//
// The edits are pure functions over the file's text: every byte outside the
// entries they add or take away stays as it was. The two commands around them
// read and replace the user's file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace xscreensaver {

enum class Outcome { Added, AlreadyThere, Removed, NotThere, Refused };

struct ListEdit {
    Outcome outcome = Outcome::Refused;
    std::string text;  // the file after the edit (Added, Removed)
    std::string why;   // Refused: one line saying why
};

// Whether an entry of the list runs Tarvo: its program is named tarvo (any
// folder, any options), enabled or not.
bool runsTarvo(std::string_view entry);
// The entries of the file's programs resource, as written (trimmed, escapes
// kept); false with `why` when the file has none or cannot be read as one.
bool programEntries(std::string_view file, std::vector<std::string>& entries, std::string& why);

// "GL: tarvo --root" at the end of the list, laid out as the file's entries are.
ListEdit addTarvo(std::string_view file);
// Every entry that runs Tarvo taken out.
ListEdit removeTarvo(std::string_view file);
// A user's file for a user who has none: the list of the system's app-defaults
// file with Tarvo added.
ListEdit newUserFile(std::string_view appDefaults);

// The commands: the user's file ($HOME/.xscreensaver) edited and replaced
// atomically; one line on stdout when done, on stderr when not. The
// app-defaults file is $TARVO_XSCREENSAVER_DEFAULTS, else XScreenSaver's own.
// The exit status: 0 done (or nothing to do), 1 refused.
int addToXScreenSaver();
int removeFromXScreenSaver();

}  // namespace xscreensaver
