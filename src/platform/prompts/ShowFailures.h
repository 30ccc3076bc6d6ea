#pragma once

#include <functional>

class Prompter;

// Runs one step of a window's work and shows what it throws through the prompter, so a
// failure never leaves a slot: a database error by its message, a failure the model code has
// already shown (ReportedFailure) not again, any other exception by its text. True when the
// step ran through.
bool showFailures(Prompter &prompter, const std::function<void()> &step);
