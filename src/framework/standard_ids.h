// The framework's standard resource and command numbers: its commands, its strings and the
// control number of a frame's one pane. A program's resource script uses them for its menus,
// accelerators and the framework's strings, so every program of its kind lines up with them;
// the program's own numbers are in its resource.h.
#pragma once

// Windows: the control number of the frame's one pane, the view.
#define IDW_PANE_FIRST 0xE900

// Strings.
#define IDS_APP_TITLE 57344
#define IDS_IDLEMESSAGE 57345
#define IDS_SCSIZE 61184
#define IDS_SCMOVE 61185
#define IDS_SCMINIMIZE 61186
#define IDS_SCMAXIMIZE 61187
#define IDS_SCNEXTWINDOW 61188
#define IDS_SCPREVWINDOW 61189
#define IDS_SCCLOSE 61190
#define IDS_SCRESTORE 61202
#define IDS_SCTASKLIST 61203
#define IDS_OPENFILE 61440
#define IDS_SAVEFILE 61441
#define IDS_ALLFILTER 61442
#define IDS_UNTITLED 61443
#define IDS_FAILED_TO_OPEN_DOC 61698
#define IDS_FAILED_TO_SAVE_DOC 61699
#define IDS_FAILED_TO_CREATE_DOC 61700

// Commands.
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_CLOSE 57602
#define ID_FILE_SAVE 57603
#define ID_FILE_SAVE_AS 57604
#define ID_FILE_MRU_FILE1 57616
#define ID_FILE_MRU_FILE16 57631
#define ID_EDIT_CLEAR 57632
#define ID_EDIT_CLEAR_ALL 57633
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_FIND 57636
#define ID_EDIT_PASTE 57637
#define ID_EDIT_REPEAT 57640
#define ID_EDIT_REPLACE 57641
#define ID_EDIT_SELECT_ALL 57642
#define ID_EDIT_UNDO 57643
#define ID_EDIT_REDO 57644
#define ID_WINDOW_SPLIT 57653
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681
#define ID_INDICATOR_EXT 59136
#define ID_INDICATOR_CAPS 59137
#define ID_INDICATOR_NUM 59138
#define ID_INDICATOR_SCRL 59139
#define ID_INDICATOR_OVR 59140
#define ID_INDICATOR_REC 59141
#define ID_INDICATOR_KANA 59142

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
