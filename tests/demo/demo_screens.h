// The demo's first screen as pictures: the reminder over the listing,
// every display row, box drawing as Unicode. Shared by the in-process tests
// and the end-to-end tests of the real program.
#ifndef TEXTWIN_TESTS_DEMO_DEMO_SCREENS_H
#define TEXTWIN_TESTS_DEMO_DEMO_SCREENS_H

inline const char *const kFirstScreen = R"(

  ┌────────────────────────────────────────────────────────────────┐
  │123456789-123456789-123456789-123456789-                        │
  │                                                                │
  │Mail System ┌──────────────────────────────┐                    │
  │----------- │ Read your mail more often!   │                    │
  │Messages Rec└──────────────────────────────┘                    │
  │From          Date      Time                                    │
  │----         ------     ----                                    │
  │Tovo         1/24/83    0935                                    │
  │Reb          1/23/83    1547                                    │
  │Ulo          1/23/83    1117                                    │
  │Enter characters and use the cursor keys.                       │
  │Also try ^T, ^Y and ^W.                                         │
  │                                                                │
  │                                                                │
  │ Have fun!                                                      │
  │                                                                │
  │                                                                │
  │                                                                │
  └────────────────────────────────────────────────────────────────┘



)";

#endif
