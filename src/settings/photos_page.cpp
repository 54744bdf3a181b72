#include "settings/photos_page.h"

#include "content/photo_sources.h"
#include "settings/messages.h"
#include "settings/modal.h"

#include <functional>
#include <string>

namespace {
enum Column { kEntry, kShown, kKind, kOrigin, kCheck, kColumns };

const char* kindName(PhotoSourceKind kind) {
    switch (kind) {
    case PhotoSourceKind::Folder: return "Folder";
    case PhotoSourceKind::Feed: return "Picture feed";
    case PhotoSourceKind::Tag: break;
    }
    return "Tag";
}

std::string trimmed(const char* text) {
    std::string value = text ? text : "";
    const auto first = value.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

// A picture feed's address or a tag, typed; `accepted` gets it. A refusal
// keeps the window open with its reason beneath.
void askFeedOrTag(GtkWindow* parent, std::function<void(std::string)> accepted) {
    GtkWidget* dialog = gtk_dialog_new_with_buttons("Add a picture feed or a tag", parent, kModalDialog, "_Cancel",
                                                    GTK_RESPONSE_CANCEL, "_Add", GTK_RESPONSE_OK, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_container_set_border_width(GTK_CONTAINER(box), 12);
    GtkWidget* label = gtk_label_new_with_mnemonic(
        "A picture feed's _address (http:// or https://), or a tag of the photo service:");
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_entry_set_width_chars(GTK_ENTRY(entry), 48);
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), entry);
    GtkWidget* problem = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(problem), 0);
    gtk_label_set_line_wrap(GTK_LABEL(problem), TRUE);
    gtk_style_context_add_class(gtk_widget_get_style_context(problem), "error");
    gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), entry, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), problem, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), box, TRUE, TRUE, 0);
    gtk_widget_show_all(box);
    gtk_widget_hide(problem);
    onResponse(GTK_DIALOG(dialog), [=, accepted = std::move(accepted)](int response) {
        if (response != GTK_RESPONSE_OK) {
            gtk_widget_destroy(dialog);
            return;
        }
        const std::string typed = trimmed(gtk_entry_get_text(GTK_ENTRY(entry)));
        if (std::optional<std::string> why = tagProblem(typed)) {
            gtk_label_set_text(GTK_LABEL(problem), why->c_str());
            gtk_widget_show(problem);
            gtk_widget_grab_focus(entry);
            return;
        }
        gtk_widget_destroy(dialog);
        accepted(typed);
    });
    gtk_widget_show(dialog);
}
}  // namespace

PhotosPage::PhotosPage(GtkWindow* owner)
    : window(owner),
      store(gtk_list_store_new(kColumns, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_INT, G_TYPE_STRING)),
      list(store, {{"Source", kShown}, {"Kind", kKind}, {"Check", kCheck}}, "Photo sources"),
      check(store, kCheck) {
    g_object_unref(store);  // the list holds it
    GtkWidget* folderButton = gtk_button_new_with_mnemonic("Add fol_der\u2026");
    GtkWidget* feedButton = gtk_button_new_with_mnemonic("Add feed or _tag\u2026");
    GtkWidget* checkButton = gtk_button_new_with_mnemonic("C_heck");
    list.addButton(folderButton, false);
    list.addButton(feedButton, false);
    g_signal_connect(folderButton, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) { static_cast<PhotosPage*>(self)->addFolder(); }), this);
    g_signal_connect(feedButton, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) { static_cast<PhotosPage*>(self)->addFeedOrTag(); }), this);
    g_signal_connect(checkButton, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
        auto* page = static_cast<PhotosPage*>(self);
        page->check.startPhotos(page->photos());
    }), this);
    gtk_widget_set_tooltip_text(checkButton, "Count the pictures of every source as the saver finds them");

    page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_container_set_border_width(GTK_CONTAINER(page), 12);
    GtkWidget* about = gtk_label_new("The photo mode shows the pictures of these folders, picture feeds and tags.");
    gtk_label_set_xalign(GTK_LABEL(about), 0);
    gtk_label_set_line_wrap(GTK_LABEL(about), TRUE);
    gtk_box_pack_start(GTK_BOX(page), about, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(page), list.widget(), TRUE, TRUE, 0);
    GtkWidget* bottom = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_box_pack_end(GTK_BOX(bottom), checkButton, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(page), bottom, FALSE, FALSE, 0);
}

void PhotosPage::show(const std::vector<PhotoItem>& photos) {
    check.cancel();
    gtk_list_store_clear(store);
    for (const PhotoItem& photo : photos) {
        const PhotoSourceEntry source = photoSourceOf(photo.entry);
        GtkTreeIter row;
        gtk_list_store_insert_with_values(store, &row, -1, kEntry, photo.entry.c_str(), kShown, source.location.c_str(),
                                          kKind, kindName(source.kind), kOrigin, photo.origin, kCheck, "", -1);
    }
}

std::vector<PhotoItem> PhotosPage::photos() const {
    std::vector<PhotoItem> items;
    GtkTreeModel* model = GTK_TREE_MODEL(store);
    GtkTreeIter row;
    for (bool more = gtk_tree_model_get_iter_first(model, &row); more; more = gtk_tree_model_iter_next(model, &row)) {
        gchar* entry = nullptr;
        int origin = -1;
        gtk_tree_model_get(model, &row, kEntry, &entry, kOrigin, &origin, -1);
        items.push_back({entry ? entry : "", origin});
        g_free(entry);
    }
    return items;
}

void PhotosPage::append(const std::string& entry) {
    const PhotoSourceEntry source = photoSourceOf(entry);
    GtkTreeIter row;
    gtk_list_store_insert_with_values(store, &row, -1, kEntry, entry.c_str(), kShown, source.location.c_str(), kKind,
                                      kindName(source.kind), kOrigin, -1, kCheck, "", -1);
    list.select(&row);
}

void PhotosPage::addFolder() {
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        "Add a folder of pictures", window, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Add", "_Cancel");
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    // From the user's pictures folder (else home), not the recent files.
    const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser),
                                        pictures && g_file_test(pictures, G_FILE_TEST_IS_DIR) ? pictures : g_get_home_dir());
    g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* self, int response, gpointer page) {
        auto* photos = static_cast<PhotosPage*>(page);
        if (response == GTK_RESPONSE_ACCEPT) {
            gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(self));
            if (path) photos->append(folderEntry(path));
            else tell(photos->window, GTK_MESSAGE_ERROR, "Only a folder of this computer can be added.");
            g_free(path);
        }
        g_object_unref(self);
    }), this);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

void PhotosPage::addFeedOrTag() {
    askFeedOrTag(window, [this](std::string text) { append(text); });
}
