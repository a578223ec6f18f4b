-- Inserts the plug-in on a track and removes it again, QUOREL.inserts times,
-- letting the engine run a few cycles with it each time (Ardour deactivates
-- and activates a plug-in on its process thread when it is inserted), and
-- tells the latency the host reckons with after the last insert.
start_engine ()
assert (create_session (QUOREL.session, "quorel", 48000), "no session")
local track = Session:new_audio_track (2, 2, nil, 1, "Q", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true):front ():to_route ()
for n = 1, QUOREL.inserts do
    step ("insert " .. n)
    local p = ARDOUR.LuaAPI.new_plugin (Session, QUOREL.name, ARDOUR.PluginType.VST3, "")
    assert (not p:isnil (), "Ardour does not know " .. QUOREL.name)
    assert (track:add_processor_by_index (p, 0, nil, true) == 0, "not inserted")
    ARDOUR.LuaAPI.usleep (50000)
    if n == QUOREL.inserts then
        -- What the host reckons with, its window never opened.
        result ("latency", p:signal_latency ())
        result ("block", Session:get_block_size ())
    end
    step ("remove " .. n)
    assert (track:remove_processor (p, nil, true) == 0, "not removed")
end
result ("inserts", QUOREL.inserts)
close_session ()
step ("done")
