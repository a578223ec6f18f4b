-- A project as a musician leaves it: the plug-in on a track, host program
-- 270 chosen (a program past 256), VOLUME and PAN set through their lanes,
-- a few seconds played, saved.
start_engine ()
assert (create_session (QUOREL.session, "quorel", 48000), "no session")
local track = Session:new_audio_track (2, 2, nil, 1, "Q", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true):front ():to_route ()
local p = ARDOUR.LuaAPI.new_plugin (Session, QUOREL.name, ARDOUR.PluginType.VST3, "")
assert (not p:isnil (), "Ardour does not know " .. QUOREL.name)
assert (track:add_processor_by_index (p, 0, nil, true) == 0, "not inserted")
local plugin = p:to_insert ():plugin (0)

step ("program")
local program = plugin:preset_by_uri ("VST3-P:" .. plugin:unique_id () .. ":0270")
assert (program and program.valid, "no host program 270")
assert (plugin:load_preset (program), "host program 270 not loaded")

step ("volume and pan")
ARDOUR.LuaAPI.set_processor_param (p, parameter_named (plugin, "VOLUME (second entry)"), 90 / 127)
ARDOUR.LuaAPI.set_processor_param (p, parameter_named (plugin, "PAN (second entry)"), 20 / 127)
roll (3)

step ("save")
assert (Session:save_state ("", false, false, false, false, false) == 0, "not saved")
close_session ()
step ("done")
