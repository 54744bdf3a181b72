/*
 * Shows the session's photo sources as rows and adds folders, picture feeds and tags to them. The
 * session holds the real list and the rows copy it by position. A folder comes from the desktop's
 * chooser, a feed or tag from a small window; both answer later through callbacks, ask the session
 * first, and end in appendLast() when it accepts. A refused folder is reported in a message,
 * refused text in a line inside its window. show() fills the rows, which the constructor leaves
 * empty.
 */
#include "settings/photos_page.h"

#include "content/photo_sources.h"
#include "settings/messages.h"
#include "settings/modal.h"

#include <functional>
#include <optional>
#include <string>

namespace {
enum Column { kShown, kKind, kCheck, kColumns };

// A picture feed's address or a tag, typed. Add hands it to `take`: when it
// is refused the window stays open with the reason beneath.
void askFeedOrTag(GtkWindow* parent, std::function<std::optional<std::string>(const std::string&)> take) {
    GtkWidget* dialog = gtk_dialog_new_with_buttons("Add a picture feed or a tag", parent, kModalDialog, "_Cancel",
                                                    GTK_RESPONSE_CANCEL, "_Add", GTK_RESPONSE_OK, nullptr);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_container_set_border_width(GTK_CONTAINER(box), 12);
    GtkWidget* label = gtk_label_new_with_mnemonic(
        "A picture feed's _address (http:// or https://), or a tag of the photo service:");
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_entry_set_width_chars(GTK_ENTRY(entry), 48);
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), entry);
    GtkWidget* problem = refusalLine();
    gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), entry, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), problem, FALSE, FALSE, 0);
    // The window outlives this call, so `take` and the widget pointers are held in the callback.
    // There is one field, so a refusal puts the focus there.
    askUntilTaken(dialog, box, problem, [=, take = std::move(take)]() -> std::optional<Refusal> {
        std::optional<std::string> why = take(gtk_entry_get_text(GTK_ENTRY(entry)));
        if (!why) return std::nullopt;
        return Refusal{*why, entry};
    });
}

// Shows the location taken from the entry, not the entry itself, and blanks the check column, so a
// row set here starts without an answer.
void setRow(GtkListStore* store, GtkTreeIter* row, const ListedPhoto& photo) {
    gtk_list_store_set(store, row, kShown, photoSourceOf(photo.entry).location.c_str(), kKind,
                       SettingsSession::photoKind(photo).c_str(), kCheck, "", -1);
}
}  // namespace

PhotosPage::PhotosPage(GtkWindow* owner, SettingsSession& edited)
    : SourceListPage({{"Source", kShown}, {"Kind", kKind, false}, {"Check", kCheck}}, kColumns, "Photo sources", kCheck),
      window(owner),
      session(edited) {
    EntryList& list = entries();
    list.removeRow = [this](std::size_t row) { session.removePhoto(row); };
    list.moveRow = [this](std::size_t row, int by) { return session.movePhoto(row, by); };
    addButton("Add fol_der\u2026", false, [this] { addFolder(); });
    addButton("Add feed or _tag\u2026", false, [this] { addFeedOrTag(); });
    GtkWidget* about = gtk_label_new("The photo mode shows the pictures of these folders, picture feeds and tags.");
    gtk_label_set_line_wrap(GTK_LABEL(about), TRUE);
    layOut(about, nullptr, "Count the pictures of every source as the saver finds them",
           [this] { checks().startPhotos(session.photos()); });
}

void PhotosPage::show() {
    checks().cancel();
    gtk_list_store_clear(rows());
    for (const ListedPhoto& photo : session.photos()) {
        GtkTreeIter row = appendRow();
        setRow(rows(), &row, photo);
    }
}

// Call only right after the session has accepted a source: it takes the last photo, which has to
// exist and be the new one.
void PhotosPage::appendLast() {
    GtkTreeIter row = appendRow();
    setRow(rows(), &row, session.photos().back());
    entries().select(&row);
}

void PhotosPage::addFolder() {
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        "Add a folder of pictures", window, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Add", "_Cancel");
    // Keeps the choice to folders with a local path, as the session is given a path and not an
    // address.
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    // From the user's pictures folder (else home), not the recent files.
    const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
    // The pictures folder may be unset or may have been deleted, hence both tests before it is
    // used.
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser),
                                        pictures && g_file_test(pictures, G_FILE_TEST_IS_DIR) ? pictures : g_get_home_dir());
    g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* self, int response, gpointer page) {
        auto* photos = static_cast<PhotosPage*>(page);
        if (response == GTK_RESPONSE_ACCEPT) {
            // The path is a string this handler owns, freed below; it is null when the choice has
            // no local path, and g_free accepts that.
            gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(self));
            if (!path) {
                tell(photos->window, GTK_MESSAGE_ERROR, "Only a folder of this computer can be added.");
            } else if (std::optional<std::string> why = photos->session.addFolder(path)) {
                tell(photos->window, GTK_MESSAGE_ERROR, "The folder was not added.", *why);
            } else {
                photos->appendLast();
            }
            g_free(path);
        }
        // A native chooser is not a widget, so it is released by dropping the reference from its
        // creation, on cancel as well as on Add. The messages above have the page's window as
        // parent and can stay open after it.
        g_object_unref(self);
    }), this);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

void PhotosPage::addFeedOrTag() {
    askFeedOrTag(window, [this](const std::string& text) {
        if (std::optional<std::string> why = session.addFeedOrTag(text)) return why;
        appendLast();
        return std::optional<std::string>();
    });
}
