#include "pulse_connection.h"

namespace cuiling::pulse {

bool ServerThread::start() {
    if (loop_)
        return true;
    loop_ = pa_threaded_mainloop_new();
    if (!loop_)
        return false;
    if (pa_threaded_mainloop_start(loop_) < 0) {
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
        return false;
    }
    return true;
}

void ServerThread::stop() {
    if (!loop_)
        return;
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
}

bool Connection::open(ServerThread& thread) {
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "翠岭对局");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "cuiling");
    // Mixers show the game's own icon beside its stream.
    pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "cuiling");
    context_ = pa_context_new_with_proplist(thread.api(), nullptr, props);
    pa_proplist_free(props);
    if (!context_)
        return false;
    pa_context_set_state_callback(context_, &Connection::onState, this);
    // A game has no business starting a sound server of its own.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        close();
        return false;
    }
    return true;
}

pa_context_state_t Connection::state() const {
    return context_ ? pa_context_get_state(context_) : PA_CONTEXT_UNCONNECTED;
}

void Connection::close() {
    if (!context_)
        return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

// Of the states before ready, CONNECTING and AUTHORIZING are the library's own (the socket took
// the connection); SETTING_NAME is the first the server has to answer.
void Connection::onState(pa_context* context, void* self) {
    auto& connection = *static_cast<Connection*>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_SETTING_NAME || state == PA_CONTEXT_READY)
        connection.events_.serverAnswered();
    connection.events_.lineChanged();
}

} // namespace cuiling::pulse
