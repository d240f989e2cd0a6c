#pragma once
// The main window's command ids and status-bar fields. A tool and a menu item
// with the same id run the same handler.
#include <wx/defs.h>

enum CommandId {
    ID_OPEN = 0,
    ID_SAVE = 1,
    ID_SAVE_SONG = 2,
    ID_SHARE_PRESET = 3,
    ID_PLAY_VRANKED = 4,
    ID_CLEAR_EFFECTS = 5,
    ID_LINK_EFFECTS = 6,
    ID_LOOP = 7,
    ID_PLAY_ORIGINAL = 9,
    ID_PAUSE = 10,
    ID_HELP = 15,
    ID_CONTROLS = 16,
    ID_TRANSPORT_ONLY = 17,
    ID_ORIGINAL_ORDER = 18,
    ID_CLEAR_PATTERN = 19,
    ID_INVERT_ORDER = 20,
    ID_SHUFFLE = 21,
    ID_WARP = 22,
    ID_ROTATE_LEFT = 23,
    ID_ROTATE_RIGHT = 24,
    ID_SLICE_NO = 25,
    ID_STOP = 26,
    ID_RESTORE_PRESET = 28,
    ID_STATE_TIMER = 29,
    ID_VOLUME = 30,
    ID_MEDIA_A = 31,
    ID_MEDIA_B = 32,
    ID_LOAD_STATE = 33,
    ID_SAVE_STATE = 34,
    ID_TOGGLE_PLAY = 36,
    ID_CHECK_UPDATES = 37,
    ID_FIRST_RECENT_FILE = 5051,
    ID_LAST_RECENT_FILE = 5059,
};

enum StatusField {
    STATUS_MESSAGE = 0,
    STATUS_CHANNELS = 1,
    STATUS_SAMPLE_RATE = 2,
    STATUS_TRANSPORT = 3,
    STATUS_POSITION = 4,
    STATUS_FIELD_COUNT = 5,
};
