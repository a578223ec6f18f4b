-- The saved project reopened: what the host shows of VOLUME and PAN, and
-- the plug-in's state saved again, as a snapshot beside the first.
start_engine ()
assert (load_session (QUOREL.session, "quorel"), "not reopened")
local p = Session:route_by_name ("Q"):nth_plugin (0)
assert (not p:isnil (), "the plug-in is gone")
local plugin = p:to_insert ():plugin (0)
result ("volume", ARDOUR.LuaAPI.get_processor_param (p, parameter_named (plugin, "VOLUME (second entry)")))
result ("pan", ARDOUR.LuaAPI.get_processor_param (p, parameter_named (plugin, "PAN (second entry)")))
roll (1)
step ("save")
assert (Session:save_state ("reopened", false, false, false, false, false) == 0, "not saved")
close_session ()
step ("done")
