#pragma once
// True while a gauge window (the loading gauge, the relationships scan's progress) is loaded.
extern bool bGaugeShown;
