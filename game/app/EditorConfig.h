// "_save\editor.cfg": the level number current at shut-down, for the editor.
#pragma once

// Writes the session's level as one little-endian word, through a temporary
// file so an interrupted write leaves the old file.
void WriteEditorConfig();
