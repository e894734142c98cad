#pragma once
// Tab sheets and panels: plain containers that pass their children's notifications (clicks,
// tab changes, owner drawing) on to the form, which owns every handler.
namespace vantrel {

inline constexpr char kContainerClass[] = "TVantrelContainer";

bool RegisterContainerClass();

}  // namespace vantrel
