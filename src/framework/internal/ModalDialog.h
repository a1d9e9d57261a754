#pragma once

class QDialog;

// Runs a dialog modal to the whole application and answers its result.
// Once it has closed, the window that had the keyboard when it came up
// takes the keyboard back.
int RunModalDialog(QDialog& dialog);
