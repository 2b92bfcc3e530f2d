// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

class TempWorkDir;

// The working directory as the build leaves it for the program: its own
// Chinese catalogue beside it, the toolkit's under ./translations/. True
// when both are there.
bool stageBuiltCatalogues(const TempWorkDir &dir);
