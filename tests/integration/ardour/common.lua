-- Shared by the Ardour session scripts. The test puts a table QUOREL in
-- front of each script: session (folder), name (the plug-in), and for the
-- insert script the count of inserts. Progress and results go to stderr,
-- which is not buffered, one line each: "step: ..." while working,
-- "result: KEY VALUE" for the test to check.

function step (what)
    io.stderr:write ("step: " .. what .. "\n")
end

function result (key, value)
    io.stderr:write ("result: " .. key .. " " .. tostring (value) .. "\n")
end

function start_engine ()
    step ("engine")
    assert (AudioEngine:set_backend ("None (Dummy)", "", ""), "no dummy backend")
    assert (AudioEngine:start (false) == 0, "the engine did not start")
end

-- Ardour lists only the parameters a host may automate; they are found by
-- their titles.
function parameter_named (plugin, title)
    for i = 0, plugin:parameter_count () - 1 do
        if plugin:parameter_label (i) == title then return i end
    end
    error ("no parameter " .. title)
end

function roll (seconds)
    step ("roll")
    Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
    ARDOUR.LuaAPI.usleep (math.floor (seconds * 1000000))
    result ("rolled-samples", Session:transport_sample ())
    Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
    ARDOUR.LuaAPI.usleep (300000)
end
