# Tests that move the X pointer share one display with every other GL test;
# they run one at a time so one test's warp never lands in another's check.
set_tests_properties(
  HandlerMouseStateGL.DragHidesTheCursorAndWarpsBackToThePress
  HandlerMouseStateGL.TwoButtonsWarpOnlyAfterTheLastRelease
  HandlerMouseStateGL.DragFlyingThroughTheDefaultCamera
  WOImGuiGLHook.ConsumesPressesAndKeysOverAPanelButNeverAResize
  PROPERTIES RESOURCE_LOCK x_pointer)
