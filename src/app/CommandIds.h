/*
 * Gives the commands their 16-bit numbers, the key that joins the caption rows, menu layout,
 * accelerators and tool bar of CommandRows.h to the handlers bound in the frame's command table.
 * No number appears twice here, and a new one has to keep that so, since a command is told apart
 * by its number alone. The constants are grouped by menu, but numbers inside a group follow no
 * dependable order. Code that needs a sequence therefore lists the names, as BindCameraCommands
 * does. The recent files are the exception: one name stands for a run of consecutive numbers.
 */
#pragma once
// Command numbers of every menu item, tool-bar button and accelerator. Numbers from 57600 up are
// the framework's standard identifiers; the program's own start at 32771. Handlers are bound to
// these numbers (CCommandTable::Bind), so a number must never change once files use it.

#include <cstdint>

using CommandId = std::uint16_t;

// File menu.
inline constexpr CommandId ID_FILE_NEW = 57600;
// Load and Save As have numbers of the program's own while New and Save lie in the framework's
// range, so one menu mixes both kinds.
inline constexpr CommandId ID_FILE_LOAD = 32937;
inline constexpr CommandId ID_FILE_SAVE = 57603;
inline constexpr CommandId ID_FILE_SAVE_AS = 32936;
inline constexpr CommandId ID_IMPORT_ANIMATION = 32788;
// The only import numbered in the framework's range; the other four have numbers of the program's
// own. A test for 57600 and up therefore does not pick out the standard commands.
inline constexpr CommandId ID_IMPORT_BODY_PARTS = 57601;
inline constexpr CommandId ID_IMPORT_EVENTS = 32934;
inline constexpr CommandId ID_IMPORT_SKELETON = 32910;
inline constexpr CommandId ID_IMPORT_TEXTURES = 32827;
inline constexpr CommandId ID_EXPORT_TRIVIAL_MESH = 32829;
inline constexpr CommandId ID_EXPORT_SKELETON = 32890;
// The unnamed 57617 to 57619 are taken as well and must not be given to another command. Counting
// entries from 0, entry 2 has 57616 + 2 = 57618.
inline constexpr CommandId ID_FILE_MRU_FILE1 = 57616; // and the three numbers after it
// Both the length of that run of numbers and the default capacity of CRecentFileList, so the two
// cannot drift apart. Raising it claims numbers from 57620 on; the next one named here is 57634.
// It is a count, hence int and not CommandId.
inline constexpr int RECENT_FILE_COUNT = 4;
inline constexpr CommandId ID_APP_EXIT = 57665;

// Edit menu.
inline constexpr CommandId ID_EDIT_UNDO = 57643;
inline constexpr CommandId ID_EDIT_CUT = 57635;
inline constexpr CommandId ID_EDIT_COPY = 57634;
inline constexpr CommandId ID_EDIT_PASTE = 57637;
inline constexpr CommandId ID_MODE_OBJECT = 32903;
inline constexpr CommandId ID_MODE_SKELETON = 32904;
inline constexpr CommandId ID_MODE_VERTICES = 32905;
inline constexpr CommandId ID_MODE_FACES = 32906;
// Not 32907, which would continue the four modes above: a mode's position cannot be had by
// subtracting ID_MODE_OBJECT.
inline constexpr CommandId ID_MODE_CAMERA = 32908;
inline constexpr CommandId ID_SELECT_ALL = 32878;
inline constexpr CommandId ID_SELECT_NONE = 32879;
inline constexpr CommandId ID_SELECT_FLOOD = 32876;
inline constexpr CommandId ID_SELECT_ADJACENT = 32877;
inline constexpr CommandId ID_SELECT_PREV_GROUP = 32897;
// Next has the lower number of the pair, 32896 against 32897 for previous, so the order of the
// numbers does not give the direction.
inline constexpr CommandId ID_SELECT_NEXT_GROUP = 32896;
inline constexpr CommandId ID_CONTROL_DEVICE = 32781;
inline constexpr CommandId ID_INPUT_DEVICE_SETUP = 32783;

// View menu.
inline constexpr CommandId ID_VIEW_TOOLBAR = 59392;
inline constexpr CommandId ID_VIEW_STATUS_BAR = 59393;
inline constexpr CommandId ID_VIEW_HOUSE_LIGHTS = 32825;
inline constexpr CommandId ID_VIEW_BLUE_SCREEN = 32826;
inline constexpr CommandId ID_VIEW_ORTHOGRAPHIC = 32922;
inline constexpr CommandId ID_VIEW_AXES = 32880;
inline constexpr CommandId ID_VIEW_CURSOR = 32942;
inline constexpr CommandId ID_VIEW_DIVIDING_PLANE = 32921;
inline constexpr CommandId ID_VIEW_HIT_POINT = 32810;
inline constexpr CommandId ID_VIEW_SELECTION = 32813;
inline constexpr CommandId ID_VIEW_REFRESH = 32941;
// View commands added since the original table, numbered clear above all of its own.
inline constexpr CommandId ID_VIEW_SKELETON_IN_FRONT = 33100;
// This and 33100 stand clear of 32942, the highest of the program's other numbers here; 33102 is
// the next one free.
inline constexpr CommandId ID_VIEW_FRAME_MODEL = 33101;

// Model menu.
inline constexpr CommandId ID_MODEL_VISIBLE = 32912;
inline constexpr CommandId ID_MODEL_SOLID = 32815;
inline constexpr CommandId ID_MODEL_TEXTURED = 32816;
inline constexpr CommandId ID_MODEL_IGNORE_POSITION = 32892;
inline constexpr CommandId ID_MODEL_VARIABLE_LOD = 32893;
inline constexpr CommandId ID_MATERIALS_ADD = 32902;
inline constexpr CommandId ID_MATERIALS_RENAME = 32830;
inline constexpr CommandId ID_MATERIALS_ASSIGN = 32901;
inline constexpr CommandId ID_MATERIALS_VIEW = 32823;
inline constexpr CommandId ID_MATERIALS_TRACE = 32831;
inline constexpr CommandId ID_GROUPS_SELECT = 32859;
inline constexpr CommandId ID_GROUPS_CREATE = 32858;
inline constexpr CommandId ID_GROUPS_RENAME = 32860;
inline constexpr CommandId ID_GROUPS_DELETE = 32861;
inline constexpr CommandId ID_GROUPS_IMPORT = 32862;
inline constexpr CommandId ID_GROUPS_EXPORT = 32840;
inline constexpr CommandId ID_GROUPS_DELETE_ALL = 32863;
inline constexpr CommandId ID_GROUPS_EMPTY = 32864;
inline constexpr CommandId ID_GROUPS_ADD = 32853;
inline constexpr CommandId ID_GROUPS_SUBTRACT = 32854;
inline constexpr CommandId ID_GROUPS_SET_MEMBERS = 32898;
inline constexpr CommandId ID_GROUPS_ISOLATE = 32940;
inline constexpr CommandId ID_GROUPS_PROPERTIES = 32916;
inline constexpr CommandId ID_MODEL_MAKE_VERTEX_GROUPS = 32920;
inline constexpr CommandId ID_MODEL_MAKE_BODY_PARTS = 32919;
inline constexpr CommandId ID_MODEL_REDUCE_POLYGONS = 32832;
inline constexpr CommandId ID_MODEL_ERASE_LOD = 32895;

// Skeleton menu.
inline constexpr CommandId ID_SKELETON_VISIBLE = 32913;
// The commands that edit joints or bones, and ID_SKELETON_NEW, stop playback before their handler
// runs; ID_JOINTS_SELECT and ID_SKELETON_VISIBLE leave it running.
inline constexpr CommandId ID_JOINTS_CREATE = 32870;
inline constexpr CommandId ID_JOINTS_SELECT = 32873;
inline constexpr CommandId ID_JOINTS_REORDER = 32887;
inline constexpr CommandId ID_JOINTS_DELETE = 32883;
inline constexpr CommandId ID_JOINTS_RENAME = 32884;
inline constexpr CommandId ID_JOINTS_SET_PARENT = 32886;
inline constexpr CommandId ID_JOINTS_PROPERTIES = 32914;
inline constexpr CommandId ID_BONES_RIGID = 32911;
inline constexpr CommandId ID_SKELETON_NEW = 32888;

// Animation menu.
inline constexpr CommandId ID_ANIM_LOOP = 32790;
inline constexpr CommandId ID_PLAY_REWIND = 32792;
inline constexpr CommandId ID_PLAY_REVERSE = 32794;
inline constexpr CommandId ID_PLAY_BACK = 32796;
inline constexpr CommandId ID_PLAY_STOP = 32798;
inline constexpr CommandId ID_PLAY_NEXT = 32800;
// Lies below the other play commands: a range test from ID_PLAY_REWIND to ID_PLAY_RECORD, 32792 to
// 32806, would miss it.
inline constexpr CommandId ID_PLAY_FORWARD = 32789;
inline constexpr CommandId ID_PLAY_FAST_FORWARD = 32804;
inline constexpr CommandId ID_PLAY_RECORD = 32806;
inline constexpr CommandId ID_EVENTS_SET = 32929;
inline constexpr CommandId ID_EVENTS_CLEAR = 32931;
inline constexpr CommandId ID_EVENTS_RENAME = 32926;
inline constexpr CommandId ID_EVENTS_ADD = 32927;
inline constexpr CommandId ID_EVENTS_DELETE = 32928;
inline constexpr CommandId ID_EVENTS_LOAD_ALL = 32933;
inline constexpr CommandId ID_ANIM_SET_LIBRARY = 32932;
inline constexpr CommandId ID_ANIM_QUICK_PICK = 32791;

// Textures menu.
inline constexpr CommandId ID_TEXTURES_LOAD = 32817;
inline constexpr CommandId ID_TEXTURES_VIEW = 32820;
inline constexpr CommandId ID_TEXTURES_RENAME = 32818;
inline constexpr CommandId ID_TEXTURES_CLONE = 32828;
inline constexpr CommandId ID_TEXTURES_EXPORT = 32821;
inline constexpr CommandId ID_TEXTURES_DELETE = 32819;
inline constexpr CommandId ID_TEXTURES_DELETE_ALL = 32822;
inline constexpr CommandId ID_TEXTURES_LOAD_ALL = 32824;

// Camera menu.
inline constexpr CommandId ID_CAMERA_FRONT = 32771;
inline constexpr CommandId ID_CAMERA_BACK = 32772;
inline constexpr CommandId ID_CAMERA_LEFT = 32773;
// The camera presets run front, back, right, left, over, under, so preset 2 is 32774 and preset 3
// is 32773. Adding the preset to ID_CAMERA_FRONT would swap the two sides, and preset 4 would give
// 32775, which is zooming in.
inline constexpr CommandId ID_CAMERA_RIGHT = 32774;
inline constexpr CommandId ID_CAMERA_OVER = 32778;
inline constexpr CommandId ID_CAMERA_UNDER = 32779;
// The three zoom commands also report a state by comparing the camera distance with the default:
// below it for this one, equal for no zoom, above for zooming out. Wheel zooming changes the same
// distance, so the mark moves with it.
inline constexpr CommandId ID_CAMERA_ZOOM_IN = 32775;
inline constexpr CommandId ID_CAMERA_NO_ZOOM = 32776;
inline constexpr CommandId ID_CAMERA_ZOOM_OUT = 32777;

// Help menu.
inline constexpr CommandId ID_APP_ABOUT = 57664;

// Accelerators without a menu item and without a handler.
inline constexpr CommandId ID_NEXT_PANE = 57680;
inline constexpr CommandId ID_PREV_PANE = 57681;
