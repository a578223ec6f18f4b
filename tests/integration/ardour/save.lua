-- A project as a musician leaves it: the plug-in on a track, host program
-- 270 chosen (a program past 256), VOLUME and PAN set through their lanes,
-- a few seconds played, saved. With QUOREL.stopped the plug-in is inserted
-- and the program chosen while the engine is stopped.
start_engine ()
assert (create_session (QUOREL.session, "quorel", 48000), "no session")
local track = Session:new_audio_track (2, 2, nil, 1, "Q", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true):front ():to_route ()
if QUOREL.stopped then
    step ("engine stopped")
    AudioEngine:stop (false)
end
local p = ARDOUR.LuaAPI.new_plugin (Session, QUOREL.name, ARDOUR.PluginType.VST3, "")
assert (not p:isnil (), "Ardour does not know " .. QUOREL.name)
assert (track:add_processor_by_index (p, 0, nil, true) == 0, "not inserted")
local plugin = p:to_insert ():plugin (0)

step ("program")
local program = plugin:preset_by_uri ("VST3-P:" .. plugin:unique_id () .. ":0270")
assert (program and program.valid, "no host program 270")
assert (plugin:load_preset (program), "host program 270 not loaded")
if QUOREL.stopped then
    -- Ardour's Lua session cannot roll after a restart of its engine: the
    -- engine runs a while and the project is saved as it stands.
    ARDOUR.LuaAPI.usleep (300000)
    step ("engine started again")
    assert (AudioEngine:start (false) == 0, "the engine did not start again")
    ARDOUR.LuaAPI.usleep (500000)
    step ("save")
    assert (Session:save_state ("", false, false, false, false, false) == 0, "not saved")
    close_session ()
    step ("done")
    return
end

step ("volume and pan")
ARDOUR.LuaAPI.set_processor_param (p, parameter_named (plugin, "VOLUME (second entry)"), 90 / 127)
ARDOUR.LuaAPI.set_processor_param (p, parameter_named (plugin, "PAN (second entry)"), 20 / 127)
roll (3)

step ("save")
assert (Session:save_state ("", false, false, false, false, false) == 0, "not saved")
close_session ()
step ("done")
