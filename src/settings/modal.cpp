#include "settings/modal.h"

namespace {
using Handler = std::function<void(int)>;

void respond(GtkDialog*, int response, gpointer handler) {
    // A copy: the handler may destroy the dialog, and with it the one held.
    Handler call = *static_cast<Handler*>(handler);
    call(response);
}

void release(gpointer handler, GClosure*) { delete static_cast<Handler*>(handler); }
}  // namespace

void onResponse(GtkDialog* dialog, std::function<void(int)> handler) {
    g_signal_connect_data(dialog, "response", G_CALLBACK(respond), new Handler(std::move(handler)), release,
                          static_cast<GConnectFlags>(0));
}
