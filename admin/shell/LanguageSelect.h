#pragma once
// The language of the texts taken from Language.txt: 1 English, 2 Korean. Read at
// start-up and changed by the View menu; windows that load their texts afterwards follow it.
extern int g_languageSelect;
