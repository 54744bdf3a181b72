// feed_list_editing.h: opening the feed list the saver reads for a settings
// window, and saving it back.
//
// The file is the one the saver reads: --feeds, else tarvo_feeds.txt in the
// current folder, else the one in the configuration folder (made on the first
// save). Saving replaces it atomically; a link is written through to the file
// it names; a file this user may not change is left alone; and a file that
// another program (or a second settings window) changed since it was opened
// is not overwritten: the window is told, and may open it again.
#pragma once

#include "content/feed_list_document.h"

#include <optional>
#include <string>

struct FeedListEditing {
    std::string path;         // the file edited (it may not exist yet)
    FeedListDocument document;
    std::string readBytes;    // what was read, to notice a change by someone else
    bool existed = false;
    // Why the file cannot be edited (too large, unreadable): shown, and the
    // window edits nothing. Empty when it can.
    std::string refusal;
};

// The largest feed list a window edits; the saver reads the first MiB of any.
constexpr std::size_t kMaxEditedFeedList = 16u << 20;

FeedListEditing openFeedListForEditing();

enum class SaveResult { Saved, Unchanged, ChangedElsewhere, NotWritable, Failed };
struct SaveOutcome {
    SaveResult result = SaveResult::Failed;
    std::string message;  // for the window, when not Saved or Unchanged
};
// Writes `editing.document` when it changed. On Saved, `editing` is updated
// to the file now on disk.
SaveOutcome saveFeedList(FeedListEditing& editing);
