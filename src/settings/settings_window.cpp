/*
 * Ties one dialog to one session: the Feeds and Photos pages work on that session directly, while
 * the General page is asked for its values when they are needed. run() turns each button into
 * openFile(), save() or close(). OK goes through save(), where the user may turn back over missing
 * folders, then write(), which closes the window, offers a fresh read or reports the failure. A
 * fresh read replaces the session and calls open() again, the same step that ends the constructor,
 * so pages and notes follow the current session.
 */
#include "settings/settings_window.h"

#include "platform/platform.h"
#include "settings/messages.h"
#include "settings/modal.h"
#include "settings/xscreensaver_options.h"

#include <vector>

namespace {
// Positive, so that it cannot meet GTK's own response ids, such as GTK_RESPONSE_OK and
// GTK_RESPONSE_CANCEL, which are negative.
constexpr int kOpenFileResponse = 1;

GtkWidget* tab(const char* text) { return gtk_label_new_with_mnemonic(text); }
}  // namespace

SettingsWindow::SettingsWindow() : session(SettingsSession::open()) {
    dialog = gtk_dialog_new();
    GtkWindow* window = GTK_WINDOW(dialog);
    gtk_window_set_title(window, "Tarvo Settings");
    gtk_window_set_icon_name(window, "tarvo");
    gtk_window_set_default_size(window, 760, -1);
    GtkWidget* openButton = gtk_dialog_add_button(GTK_DIALOG(dialog), "Open the feed _list file", kOpenFileResponse);
    gtk_widget_set_tooltip_text(openButton, "For those who prefer to edit the file itself");
    // At the far edge from OK and Cancel, as a secondary button.
    gtk_button_box_set_child_secondary(GTK_BUTTON_BOX(gtk_widget_get_parent(openButton)), openButton, TRUE);
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_OK, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);

    const XScreenSaverOptions hack = xscreensaverOptions();
    hackFeedList = hack.feedList;
    general = std::make_unique<GeneralPage>(hack.mode);
    // Both pages are given the member itself, so it has to outlive them: session is declared
    // before them in the class, and is thus built first and destroyed last.
    feeds = std::make_unique<FeedsPage>(window, session);
    photos = std::make_unique<PhotosPage>(window, session);
    notebook = gtk_notebook_new();
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), general->widget(), tab("_General"));
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), feeds->widget(), tab("_Feeds"));
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), photos->widget(), tab("_Photos"));

    notes = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_box_set_spacing(GTK_BOX(content), 6);
    gtk_box_pack_start(GTK_BOX(content), notes, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(content), notebook, TRUE, TRUE, 0);
    // Shows the contents but not the dialog, which waits for run(). Bars added later are shown one
    // by one in addNote().
    gtk_widget_show_all(content);

    // Filled here and not in open(), so that reading the feed list again leaves the General page
    // as the user set it.
    general->show(session.values);
    open();
}

// Adds a bar the user can dismiss: its close button arrives as a response, and the handler
// destroys the bar. Bars still there are cleared by the next open().
void SettingsWindow::addNote(GtkMessageType type, const std::string& text) {
    GtkWidget* bar = gtk_info_bar_new();
    gtk_info_bar_set_message_type(GTK_INFO_BAR(bar), type);
    gtk_info_bar_set_show_close_button(GTK_INFO_BAR(bar), TRUE);
    g_signal_connect(bar, "response", G_CALLBACK(+[](GtkInfoBar* self, int, gpointer) { gtk_widget_destroy(GTK_WIDGET(self)); }), nullptr);
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar))), label);
    gtk_box_pack_start(GTK_BOX(notes), bar, FALSE, FALSE, 0);
    gtk_widget_show_all(bar);
}

// Shows the session's feed list on the Feeds and Photos pages, with what the
// user should know of it above them, once.
void SettingsWindow::open() {
    // The list is a copy of the box's children, so they can be destroyed while walking it; the
    // copy itself has to be freed here.
    GList* old = gtk_container_get_children(GTK_CONTAINER(notes));
    for (GList* at = old; at; at = at->next) gtk_widget_destroy(GTK_WIDGET(at->data));
    g_list_free(old);
    feeds->show();
    photos->show();
    const bool editable = session.listEditable();
    gtk_widget_set_sensitive(feeds->widget(), editable);
    gtk_widget_set_sensitive(photos->widget(), editable);
    for (const std::string& notice : session.notices) addNote(editable ? GTK_MESSAGE_INFO : GTK_MESSAGE_WARNING, notice);
    if (!editable)
        addNote(GTK_MESSAGE_INFO, "The feeds and photo sources cannot be changed here; the General page still can.");
    // Nothing is said when XScreenSaver's settings name no feed list, or name the one edited here.
    if (hackFeedList && *hackFeedList != session.feedListPath())
        addNote(GTK_MESSAGE_WARNING, "XScreenSaver runs Tarvo with the feed list " + *hackFeedList +
                                         " (chosen in its settings); this window edits " + session.feedListPath() +
                                         ". \u201ctarvo-settings --feeds " + *hackFeedList + "\u201d edits that one.");
    // Asked for an editable list alone, since the promise that OK makes the file would not hold
    // otherwise.
    if (editable && !platform::fileStatus(session.feedListPath()).exists)
        addNote(GTK_MESSAGE_INFO, "There is no feed list yet: the saver shows its own feeds and tags. OK makes one at " +
                                      session.feedListPath() + ".");
}

// OK: asks first about a folder added and gone since.
void SettingsWindow::save() {
    // Taken first, so that write() saves what the General page shows on either path below.
    session.values = general->chosen(session.values);
    const std::vector<std::string> gone = session.missingFolders();
    if (gone.empty()) {
        write();
        return;
    }
    std::string list;
    for (const std::string& folder : gone) list += "\n" + folder;
    ask(GTK_WINDOW(dialog), "A folder added is not there any more", "The saver skips it until it is back:" + list,
        "_Save anyway", "_Go back", [this](bool save) {
            // Going back writes nothing, and the window stays open with the edits still in the
            // session.
            if (save) write();
        });
}

void SettingsWindow::write() {
    const SettingsSession::Saved saved = session.save();
    if (saved.ok) {
        close();
        return;
    }
    // Looked at before the general failure, because this case has a remedy to offer.
    if (saved.changedElsewhere) {
        ask(GTK_WINDOW(dialog), "The feed list was changed elsewhere",
            saved.message + "\n\nRead it again now? The changes made here to the feeds and photo sources are then "
                            "lost; the General page keeps what it shows.",
            "_Read it again", "_Keep editing", [this](bool again) {
                if (!again) return;
                // Read off the page before the session is replaced: the new session brings values
                // of its own, which these then overwrite.
                const SaverSettings shown = general->chosen(session.values);
                // Assigned into the same member because the Photos page holds a reference to it; a
                // session kept elsewhere would leave that page on the old one.
                session = SettingsSession::open();
                session.values = shown;
                open();
            });
        return;
    }
    tell(GTK_WINDOW(dialog), GTK_MESSAGE_ERROR, "Not everything was saved", saved.message);
}

void SettingsWindow::openFile() {
    const std::string& path = session.feedListPath();
    if (!platform::isRegularFile(path)) {
        tell(GTK_WINDOW(dialog), GTK_MESSAGE_INFO, "There is no feed list file yet",
             "OK writes it, with the feeds and photo sources chosen here, at " + path + ".");
        return;
    }
    if (!platform::openUrl(path)) tell(GTK_WINDOW(dialog), GTK_MESSAGE_ERROR, "The feed list could not be opened", path);
}

// Reached from Cancel and after a good save alike, so it writes nothing itself. Quitting the main
// loop is what lets run() return.
void SettingsWindow::close() {
    // Every check stops at once; nothing waits for the network.
    feeds->cancelCheck();
    photos->cancelCheck();
    gtk_widget_hide(dialog);
    gtk_main_quit();
}

void SettingsWindow::run() {
    // Connected before the window shows, so no response is missed; gtk_main() then blocks until
    // close() quits it.
    onResponse(GTK_DIALOG(dialog), [this](int response) {
        if (response == kOpenFileResponse) openFile();
        else if (response == GTK_RESPONSE_OK) save();
        else close();  // Cancel, Escape, the close button: nothing written
    });
    gtk_widget_show(dialog);
    gtk_main();
}
